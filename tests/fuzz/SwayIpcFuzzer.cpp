// Any bytes from sway's socket come apart into messages or break the stream, never crash;
// each message frames back to itself, and each payload read as a tree or as a command's answer
// gives windows that hold together or nothing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/linux/wayland/sway/SwayCommands.h"
#include "platform/linux/wayland/sway/SwayIpcDecoder.h"
#include "platform/linux/wayland/sway/SwayTree.h"

namespace {

void checkTree(std::string_view payload) {
    const auto tree = velvane::SwayTree::parse(payload);
    if (!tree) {
        return;
    }
    const auto& windows = tree->windows;
    const bool ordered = std::is_sorted(windows.begin(), windows.end(),
                                        [](auto& a, auto& b) { return a.window.id < b.window.id; });
    const bool named = std::all_of(windows.begin(), windows.end(), [&](auto& state) {
        return state.window.id != 0 && tree->find(state.window.id) != nullptr;
    });
    const auto focused = tree->focusedWindow();
    if (!ordered || !named || (focused && !tree->find(*focused)->focused)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    velvane::SwayIpcDecoder decoder;
    decoder.append(bytes.substr(0, size / 2));
    decoder.append(bytes.substr(size / 2));
    while (const auto message = decoder.next()) {
        velvane::SwayIpcDecoder again;
        again.append(velvane::SwayIpcDecoder::encode(message->type, message->payload));
        if (again.next() != message) {
            std::abort();
        }
        checkTree(message->payload);
        velvane::SwayCommands::firstError(message->payload);
    }
    // The bytes themselves, as a payload without framing.
    checkTree(bytes);
    return 0;
}
