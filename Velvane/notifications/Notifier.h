#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "Velvane/privacy/PrivacyNotices.h"
#include "core/LocKey.h"
#include "core/Localizer.h"
#include "platform/NotificationCenter.h"

namespace velvane {

// Posts Velvane's three notices (privacy mode turned on by a detection, with Undo; the shortcut
// reminder; a private application hidden again, with Reveal) and turns the user's responses
// into undoRequested and revealRequested. Every text is looked up in the language languageProvider
// returns at the moment of posting. Runs on the GUI thread.
class Notifier : public QObject, public PrivacyNotices {
    Q_OBJECT

  public:
    static constexpr const char* undoAction = "VELVANE_UNDO";
    static constexpr const char* revealAction = "VELVANE_REVEAL";
    static constexpr const char* activatedCategory = "VELVANE_ACTIVATED";
    static constexpr const char* rehiddenCategory = "VELVANE_REHIDDEN";
    static constexpr const char* rehiddenIdentifierPrefix = "rehidden.";
    static constexpr const char* bundleKey = "bundleID";

    // `enabled`, decided once by whoever makes the notifier: Velvane has its application ID and
    // the centre reaches the desktop's notification service. A disabled notifier does nothing,
    // and only an enabled one receives the centre's responses.
    Notifier(NotificationCenter& center, bool enabled, QObject* parent = nullptr);
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;
    ~Notifier() override;

    bool enabled() const { return enabled_; }

    std::function<std::string()> languageProvider = [] { return std::string("en"); };

    // Replaces the centre's categories with Undo's and Reveal's, titled in the current language.
    void registerCategories();
    void notifyActivated() override;
    // Privacy mode went on, but the windows are out of reach: it says that it could not hide
    // them, with the same Undo.
    void notifyActivatedUnreached() override;
    // Privacy mode was on when an earlier run of this session ended, and this run could not take
    // it over: the windows it hid are gone or out of its knowledge, and it is off now.
    void notifyPrivacyModeLost() override;
    void notifyPrompt() override;
    void notifyRehidden(const std::string& appName, const std::string& bundleID) override;
    // `completion` runs on the GUI thread once the centre answers, whatever the answer.
    void requestAuthorization(std::function<void()> completion);

  signals:
    // The user answered a notice with Undo, or with Reveal (or a click on a re-hidden notice).
    void undoRequested();
    void revealRequested(const std::string& bundleID);

  private:
    void post(LocKey title, std::string body, const std::string& identifier,
              const std::string& category, NotificationRequest::UserInfo userInfo = {});
    void respond(const NotificationResponse& response);
    void reveal(const NotificationRequest& request);
    std::string language() const;
    std::string text(LocKey key) const;

    NotificationCenter& center_;
    const bool enabled_;
    Localizer loc_;
};

}  // namespace velvane
