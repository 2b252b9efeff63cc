#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include <QtQml/qqmlregistration.h>

#include "Velvane/panel/ShortcutRecorderTexts.h"
#include "platform/GlobalShortcutService.h"

namespace velvane {

// The control that shows a global shortcut's combination and records a new one. Once started,
// the next key pressed with Ctrl, Alt or Super (or a function key with Shift alone) is recorded
// through the service, so that it is in force at once; Escape cancels and Backspace leaves the
// shortcut without a combination. A combination the service cannot put in force because another
// program holds it or the keyboard lacks its key is refused: the previous combination is put back
// and the reason is shown.
class ShortcutRecorder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the recorder of its shortcut.")
    Q_PROPERTY(QString displayText READ displayText NOTIFY displayTextChanged)
    Q_PROPERTY(QString prompt READ prompt NOTIFY textsChanged)
    Q_PROPERTY(bool recording READ recording NOTIFY recordingChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY textsChanged)

  public:
    using LanguageProvider = std::function<std::string()>;

    // `shortcuts` must outlive the recorder; `language` gives the UI language code each time a
    // text is shown.
    ShortcutRecorder(GlobalShortcutService& shortcuts, std::string name, LanguageProvider language,
                     QObject* parent = nullptr);

    // The combination as the user reads it, or the "none" text while there is none.
    QString displayText() const;
    QString prompt() const;
    bool recording() const { return recording_; }
    // Empty, or why the last combination was refused.
    QString message() const;
    bool rightToLeft() const;

    Q_INVOKABLE void startRecording();
    // The combination stays as it was.
    Q_INVOKABLE void cancelRecording();
    // A key press as a view receives it (`key` a Qt::Key, `modifiers` Qt::KeyboardModifiers).
    // True when the recorder took it: every key while recording, none otherwise.
    Q_INVOKABLE bool handleKey(int key, int modifiers);

    // The texts are read again, after the UI language or the combination changed elsewhere.
    void refresh();

  signals:
    void displayTextChanged();
    void textsChanged();
    void recordingChanged();
    void messageChanged();

  private:
    const ShortcutRecorderTexts& texts() const;
    std::optional<KeyCombination> combinationFor(int key, Qt::KeyboardModifiers modifiers) const;
    void record(const KeyCombination& combination);
    void clearCombination();
    void putBack(const std::optional<KeyCombination>& previous);
    void setRecording(bool recording);
    void setMessage(std::optional<ShortcutFailure> refusal);

    GlobalShortcutService& shortcuts_;
    std::string name_;
    LanguageProvider language_;
    bool recording_ = false;
    std::optional<ShortcutFailure> refusal_;
};

}  // namespace velvane
