#pragma once

namespace velvane {

// How far Velvane's last call reached into GNOME Shell.
enum class ShellReachability {
    // Nothing asked yet.
    unknown,
    // The extension answered.
    extensionAnswers,
    // The Shell answers and knows the extension, but its object is not there: not enabled.
    extensionDisabled,
    // The Shell answers but does not know the extension: not installed where it looks.
    extensionNotInstalled,
    // The Shell knows the extension but will not run it: made for other Shell versions.
    extensionOutOfDate,
    // The Shell tried to run the extension and it failed.
    extensionFailed,
    // No GNOME Shell on the session bus.
    shellMissing,
    // The Shell did not answer within the time limit, or the answer made no sense.
    noAnswer,
};

}  // namespace velvane
