// velvane-test-fake-keys: presses and releases keys through KWin's fake input protocol, as the
// user's keyboard would, on the compositor of $WAYLAND_DISPLAY. Each argument is one key event,
// "press:CODE" or "release:CODE" with CODE a Linux input key code (KEY_H is 35); they are sent in
// order, each once the compositor has handled the one before. Exits 0 once all are handled,
// 2 when the compositor offers no fake input, 1 on a bad argument or a lost connection.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <wayland-client.h>

#include "fake-input-client-protocol.h"

namespace {

struct KeyEvent {
    std::uint32_t code;
    std::uint32_t state;
};

struct Globals {
    org_kde_kwin_fake_input* fakeInput = nullptr;
};

void announce(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
        globals->fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
    }
}

void withdraw(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener = {announce, withdraw};

bool parse(const std::string& argument, KeyEvent& event) {
    const auto colon = argument.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    const std::string action = argument.substr(0, colon);
    if (action != "press" && action != "release") {
        return false;
    }
    try {
        event.code = static_cast<std::uint32_t>(std::stoul(argument.substr(colon + 1)));
    } catch (...) {
        return false;
    }
    event.state = action == "press" ? 1 : 0;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<KeyEvent> events;
    for (int i = 1; i < argc; ++i) {
        KeyEvent event{};
        if (!parse(argv[i], event)) {
            std::fprintf(stderr, "bad key event: %s\n", argv[i]);
            return 1;
        }
        events.push_back(event);
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot reach the Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    if (wl_display_roundtrip(display) < 0 || globals.fakeInput == nullptr) {
        std::fprintf(stderr, "the compositor offers no fake input\n");
        wl_display_disconnect(display);
        return 2;
    }
    org_kde_kwin_fake_input_authenticate(globals.fakeInput, "velvane-test-fake-keys",
                                         "key presses of a test");
    int status = wl_display_roundtrip(display) < 0 ? 1 : 0;
    for (const KeyEvent& event : events) {
        if (status != 0) {
            break;
        }
        org_kde_kwin_fake_input_keyboard_key(globals.fakeInput, event.code, event.state);
        status = wl_display_roundtrip(display) < 0 ? 1 : 0;
    }
    org_kde_kwin_fake_input_destroy(globals.fakeInput);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return status;
}
