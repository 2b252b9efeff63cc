#include "Velvane/notifications/Notifier.h"

#include <QPointer>
#include <QUuid>
#include <utility>

namespace velvane {

namespace {

std::string newUniqueIdentifier() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

}  // namespace

Notifier::Notifier(NotificationCenter& center, bool enabled, QObject* parent)
    : QObject(parent), center_(center), enabled_(enabled) {
    if (!enabled_) {
        return;
    }
    center_.setResponseHandler([notifier = QPointer<Notifier>(this)](const auto& response) {
        if (notifier) {
            notifier->respond(response);
        }
    });
}

Notifier::~Notifier() = default;

void Notifier::registerCategories() {
    if (!enabled_) {
        return;
    }
    const NotificationCategory activated{activatedCategory, {{undoAction, text(LocKey::undo)}}};
    const NotificationCategory rehidden{rehiddenCategory, {{revealAction, text(LocKey::reveal)}}};
    center_.setCategories({activated, rehidden});
}

void Notifier::notifyActivated() {
    if (!enabled_) {
        return;
    }
    registerCategories();
    post(LocKey::privacyOnTitle, text(LocKey::privacyOnBody), newUniqueIdentifier(),
         activatedCategory);
}

void Notifier::notifyActivatedUnreached() {
    if (!enabled_) {
        return;
    }
    registerCategories();
    post(LocKey::privacyOnUnreachedTitle, text(LocKey::privacyOnUnreachedBody),
         newUniqueIdentifier(), activatedCategory);
}

void Notifier::notifyPrivacyModeLost() {
    if (!enabled_) {
        return;
    }
    post(LocKey::privacyLostTitle, text(LocKey::privacyLostBody), newUniqueIdentifier(), "");
}

void Notifier::notifyPrompt() {
    if (!enabled_) {
        return;
    }
    post(LocKey::sharePromptTitle, text(LocKey::sharePromptBody), newUniqueIdentifier(), "");
}

void Notifier::notifyRehidden(const std::string& appName, const std::string& bundleID) {
    if (!enabled_) {
        return;
    }
    registerCategories();
    post(LocKey::rehiddenTitle, loc_.nameText(LocKey::rehiddenReason, appName, language()),
         rehiddenIdentifierPrefix + bundleID, rehiddenCategory, {{bundleKey, bundleID}});
}

void Notifier::requestAuthorization(std::function<void()> completion) {
    if (!enabled_) {
        return;
    }
    center_.requestAuthorization(
        [notifier = QPointer<Notifier>(this), completion = std::move(completion)](bool) {
            if (notifier && completion) {
                completion();
            }
        });
}

void Notifier::post(LocKey title, std::string body, const std::string& identifier,
                    const std::string& category, NotificationRequest::UserInfo userInfo) {
    center_.add({
        .identifier = identifier,
        .title = text(title),
        .body = std::move(body),
        .categoryIdentifier = category,
        .userInfo = std::move(userInfo),
    });
}

void Notifier::respond(const NotificationResponse& response) {
    const std::string& action = response.actionIdentifier;
    if (action == undoAction) {
        emit undoRequested();
    } else if (action == revealAction) {
        reveal(response.request);
    } else if (action == NotificationResponse::defaultActionIdentifier &&
               response.request.categoryIdentifier == rehiddenCategory) {
        reveal(response.request);
    }
}

void Notifier::reveal(const NotificationRequest& request) {
    const auto bundleID = request.userInfo.find(bundleKey);
    if (bundleID != request.userInfo.end()) {
        emit revealRequested(bundleID->second);
    }
}

std::string Notifier::language() const {
    return languageProvider ? languageProvider() : "en";
}

std::string Notifier::text(LocKey key) const {
    return std::string(loc_.string(key, language()));
}

}  // namespace velvane
