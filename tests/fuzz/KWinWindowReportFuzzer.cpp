// Any report of the KWin script reads as a window list or as nothing, never crashes, and a list
// it gives names every window by a handle of its own, with the focus on a listed window or none.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "platform/linux/wayland/kwin/KWinWindowList.h"
#include "platform/linux/wayland/kwin/KWinWindowReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto report = velvane::KWinWindowReport::fromJson(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (!report) {
        return 0;
    }
    velvane::KWinWindowList list;
    list.update(*report);
    const auto& windows = list.windows();
    std::set<std::uint64_t> handles;
    for (const auto& window : windows) {
        if (window.id == 0) {
            std::abort();
        }
        handles.insert(window.id);
    }
    std::set<std::string_view> ids;
    for (const auto& window : report->windows) {
        ids.insert(window.id);
    }
    const bool activeListed = !list.active() || handles.count(*list.active()) == 1;
    if (windows.size() != report->windows.size() || handles.size() != ids.size() || !activeListed) {
        std::abort();
    }
    return 0;
}
