/*
 * Finds the script file and builds the KWin window source around it. A missing script still yields
 * an object, one that reaches no windows, so the caller gets no null pointer.
 */
#include "platform/linux/wayland/kwin/KWinWindowsFactory.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <cstdlib>

#include "platform/linux/wayland/UnreachableCompositorWindows.h"
#include "platform/linux/wayland/kwin/KWinWindows.h"

namespace velvane {

namespace {

constexpr const char* kScriptFile = "velvane-kwin-windows.js";

}  // namespace

std::optional<std::filesystem::path> findKWinScript() {
    const std::filesystem::path programFolder =
        QCoreApplication::applicationDirPath().toStdString();
    const std::filesystem::path candidates[] = {
        programFolder / kScriptFile,
        programFolder.parent_path() / "share" / "velvane" / "kwin" / kScriptFile,
    };
    for (const auto& candidate : candidates) {
        std::error_code error;
        // With the error code argument, a path that is missing or cannot be read counts as no
        // match instead of throwing.
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::unique_ptr<CompositorWindows> makeKWinWindows(SystemLog& log) {
    const auto script = findKWinScript();
    if (!script) {
        log.write(std::string("Velvane: las ventanas de KWin no están al alcance: el script de "
                              "KWin de Velvane ") +
                  kScriptFile + " no está junto al programa ni en su share/velvane/kwin");
        return std::make_unique<UnreachableCompositorWindows>();
    }
    const char* display = std::getenv("WAYLAND_DISPLAY");
    // getenv gives null for an unset variable, from which a std::string must not be built, so the
    // display's name is then empty.
    return std::make_unique<KWinWindows>(QDBusConnection::sessionBus(), *script,
                                         display != nullptr ? display : "", log);
}

}  // namespace velvane
