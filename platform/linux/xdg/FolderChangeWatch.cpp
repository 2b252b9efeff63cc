#include "platform/linux/xdg/FolderChangeWatch.h"

#include <cerrno>
#include <system_error>

#include <sys/inotify.h>
#include <unistd.h>

namespace velvane {

namespace {

constexpr std::uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE |
                                   IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF |
                                   IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

bool FolderChangeWatch::watch(const std::vector<std::filesystem::path>& folders) {
    fd_.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!fd_.valid()) {
        return false;
    }
    for (const auto& folder : folders) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) {
            continue;
        }
        if (::inotify_add_watch(fd_.get(), folder.c_str(), kChanges) < 0) {
            fd_.reset();
            return false;
        }
    }
    return true;
}

bool FolderChangeWatch::takeChanges() {
    if (!fd_.valid()) {
        return true;
    }
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    while (true) {
        const ssize_t count = ::read(fd_.get(), buffer, sizeof buffer);
        if (count > 0) {
            changed = true;
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // EAGAIN: drained. Anything else: the watch cannot be trusted any more.
        if (count < 0 && errno != EAGAIN) {
            fd_.reset();
            return true;
        }
        return changed;
    }
}

}  // namespace velvane
