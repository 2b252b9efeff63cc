#pragma once

namespace velvane {

// How far Velvane's last call reached into GNOME Shell.
enum class ShellReachability {
    // Nothing asked yet.
    unknown,
    // The extension answered.
    extensionAnswers,
    // The Shell answers, but the extension's object is not there: not installed or not enabled.
    extensionMissing,
    // No GNOME Shell on the session bus.
    shellMissing,
    // The Shell did not answer within the time limit, or the answer made no sense.
    noAnswer,
};

}  // namespace velvane
