#include "Velvane/panel/ShortcutRecorder.h"

#include <utility>

#include "Velvane/panel/ShortcutKeyNames.h"

namespace velvane {

namespace {

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool isRefusal(std::optional<ShortcutFailure> failure) {
    // Without a display nothing is in force, the previous combination no more than the new one;
    // the new one is kept for the next session that has one.
    return failure && *failure != ShortcutFailure::unavailable;
}

}  // namespace

ShortcutRecorder::ShortcutRecorder(GlobalShortcutService& shortcuts, std::string name,
                                   LanguageProvider language, QObject* parent)
    : QObject(parent),
      shortcuts_(shortcuts),
      name_(std::move(name)),
      language_(std::move(language)) {}

QString ShortcutRecorder::displayText() const {
    const std::string text = shortcuts_.displayText(name_);
    return text.empty() ? fromView(texts().none) : QString::fromStdString(text);
}

QString ShortcutRecorder::prompt() const {
    return fromView(texts().prompt);
}

QString ShortcutRecorder::message() const {
    if (!refusal_) {
        return {};
    }
    return fromView(*refusal_ == ShortcutFailure::heldByAnotherClient ? texts().heldByAnotherProgram
                                                                      : texts().keyNotOnKeyboard);
}

bool ShortcutRecorder::rightToLeft() const {
    return language_ && language_() == "ar";
}

void ShortcutRecorder::startRecording() {
    setMessage(std::nullopt);
    setRecording(true);
}

void ShortcutRecorder::cancelRecording() {
    setRecording(false);
}

bool ShortcutRecorder::handleKey(int key, int modifiers) {
    if (!recording_) {
        return false;
    }
    if (ShortcutKeyNames::isModifierKey(key)) {
        return true;
    }
    const auto held = Qt::KeyboardModifiers::fromInt(static_cast<unsigned>(modifiers));
    const bool unmodified =
        !(held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (unmodified && key == Qt::Key_Escape) {
        cancelRecording();
    } else if (unmodified && key == Qt::Key_Backspace) {
        clearCombination();
    } else if (const auto combination = combinationFor(key, held)) {
        record(*combination);
    }
    return true;
}

void ShortcutRecorder::refresh() {
    emit textsChanged();
    emit displayTextChanged();
    emit messageChanged();
}

const ShortcutRecorderTexts& ShortcutRecorder::texts() const {
    return ShortcutRecorderTexts::forLanguage(language_ ? language_() : std::string());
}

// On X11, Qt reports Super as Meta.
std::optional<KeyCombination> ShortcutRecorder::combinationFor(
    int key, Qt::KeyboardModifiers modifiers) const {
    const auto name = ShortcutKeyNames::keyName(key, modifiers.testFlag(Qt::KeypadModifier));
    if (!name) {
        return std::nullopt;
    }
    const KeyCombination combination{.key = *name,
                                     .control = modifiers.testFlag(Qt::ControlModifier),
                                     .alt = modifiers.testFlag(Qt::AltModifier),
                                     .shift = modifiers.testFlag(Qt::ShiftModifier),
                                     .super = modifiers.testFlag(Qt::MetaModifier)};
    const bool held = combination.control || combination.alt || combination.super;
    const bool shiftedFunctionKey = combination.shift && ShortcutKeyNames::isFunctionKey(*name);
    if (!held && !shiftedFunctionKey) {
        return std::nullopt;
    }
    return combination;
}

// The service tells at once whether it could put the combination in force.
void ShortcutRecorder::record(const KeyCombination& combination) {
    const std::optional<KeyCombination> previous = shortcuts_.combination(name_);
    shortcuts_.record(name_, combination);
    const std::optional<ShortcutFailure> failure = shortcuts_.failure(name_);
    if (isRefusal(failure)) {
        putBack(previous);
    }
    setRecording(false);
    setMessage(isRefusal(failure) ? failure : std::nullopt);
    emit displayTextChanged();
}

void ShortcutRecorder::clearCombination() {
    shortcuts_.clear(name_);
    setRecording(false);
    setMessage(std::nullopt);
    emit displayTextChanged();
}

void ShortcutRecorder::putBack(const std::optional<KeyCombination>& previous) {
    if (previous) {
        shortcuts_.record(name_, *previous);
    } else {
        shortcuts_.clear(name_);
    }
}

void ShortcutRecorder::setRecording(bool recording) {
    if (recording == recording_) {
        return;
    }
    recording_ = recording;
    emit recordingChanged();
}

void ShortcutRecorder::setMessage(std::optional<ShortcutFailure> refusal) {
    if (refusal == refusal_) {
        return;
    }
    refusal_ = refusal;
    emit messageChanged();
}

}  // namespace velvane
