// velvane-test-window: maps X windows exactly as a test describes them, so that the test
// controls what the window manager and the workspace see. Commands arrive on standard input,
// one per line; each is answered on standard output once the X server has handled it.
//
//   window NAME [instance=TEXT] [class=TEXT] [pid=N|pid=none] [transient=NAME] [type=TYPE]
//               [transientid=XID] [gtk=ID] [skiptaskbar] [emptyclass] -> "window NAME XID"
//       Without instance and class the window has no WM_CLASS; with emptyclass an empty one.
//       TEXT is percent-encoded, so that it can hold spaces and bytes that are not UTF-8.
//       TYPE is the EWMH type without its prefix (NORMAL, DIALOG, UTILITY, ...).
//   destroy NAME                              -> "destroyed NAME"
//   sandbox DIRECTORY                         -> "sandboxed" (the process's root becomes
//                                                DIRECTORY, as inside a Flatpak sandbox)
//   exit                                      -> the program ends
//
// A command that fails is answered with "error ..." and changes nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <poll.h>
#include <sched.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

struct Free {
    void operator()(void* pointer) const { std::free(pointer); }
};

std::string percentDecoded(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            result += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

class TestWindows {
  public:
    TestWindows() {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_) != 0) {
            std::cerr << "velvane-test-window: cannot connect to the X display\n";
            std::exit(2);
        }
        auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber; ++i) {
            xcb_screen_next(&screens);
        }
        screen_ = screens.data;
    }

    ~TestWindows() { xcb_disconnect(connection_); }

    int fileDescriptor() const { return xcb_get_file_descriptor(connection_); }
    bool connected() const { return xcb_connection_has_error(connection_) == 0; }

    void discardEvents() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            std::free(event);
        }
    }

    std::string handle(const std::string& line) {
        std::istringstream words(line);
        std::string command;
        std::string name;
        words >> command >> name;
        if (command == "window" && !name.empty()) {
            return createWindow(name, words);
        }
        if (command == "destroy" && windows_.contains(name)) {
            xcb_destroy_window(connection_, windows_[name]);
            windows_.erase(name);
            sync();
            return "destroyed " + name;
        }
        if (command == "sandbox" && !name.empty()) {
            return enterSandbox(name);
        }
        return "error unknown command: " + line;
    }

  private:
    std::string createWindow(const std::string& name, std::istringstream& words) {
        std::map<std::string, std::string> options;
        std::string word;
        while (words >> word) {
            const auto equals = word.find('=');
            options[word.substr(0, equals)] =
                equals == std::string::npos ? "" : percentDecoded(word.substr(equals + 1));
        }
        const xcb_window_t window = xcb_generate_id(connection_);
        const std::uint32_t values[] = {screen_->white_pixel};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen_->root, 0, 0, 200, 150,
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_BACK_PIXEL,
                          values);
        setText(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, name);
        if (options.contains("emptyclass")) {
            setText(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, "");
        } else if (options.contains("instance") || options.contains("class")) {
            setText(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                    options["instance"] + '\0' + options["class"] + '\0');
        }
        if (!options.contains("pid") || options["pid"] != "none") {
            const std::uint32_t pid =
                options.contains("pid")
                    ? static_cast<std::uint32_t>(std::strtoul(options["pid"].c_str(), nullptr, 10))
                    : static_cast<std::uint32_t>(::getpid());
            setCardinals(window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, {pid});
            std::string host(256, '\0');
            ::gethostname(host.data(), host.size());
            setText(window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, host.c_str());
        }
        if (options.contains("transient")) {
            if (!windows_.contains(options["transient"])) {
                xcb_destroy_window(connection_, window);
                return "error no window " + options["transient"];
            }
            setCardinals(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW,
                         {windows_[options["transient"]]});
        }
        if (options.contains("transientid")) {
            setCardinals(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW,
                         {static_cast<std::uint32_t>(
                             std::strtoul(options["transientid"].c_str(), nullptr, 10))});
        }
        if (options.contains("type")) {
            setCardinals(window, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
                         {atom("_NET_WM_WINDOW_TYPE_" + options["type"])});
        }
        if (options.contains("gtk")) {
            setText(window, atom("_GTK_APPLICATION_ID"), atom("UTF8_STRING"), options["gtk"]);
        }
        if (options.contains("skiptaskbar")) {
            setCardinals(window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM,
                         {atom("_NET_WM_STATE_SKIP_TASKBAR")});
        }
        xcb_map_window(connection_, window);
        windows_[name] = window;
        sync();
        return "window " + name + " " + std::to_string(window);
    }

    std::string enterSandbox(const std::string& directory) {
        // Without root, a user namespace of its own gives the process the right to chroot.
        if (::geteuid() != 0 && ::unshare(CLONE_NEWUSER) != 0) {
            return "error cannot make a user namespace";
        }
        if (::chroot(directory.c_str()) != 0 || ::chdir("/") != 0) {
            return "error cannot change the root";
        }
        return "sandboxed";
    }

    void setText(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                 const std::string& text) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                            static_cast<std::uint32_t>(text.size()), text.data());
    }

    void setCardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                      const std::vector<std::uint32_t>& values) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                            static_cast<std::uint32_t>(values.size()), values.data());
    }

    xcb_atom_t atom(const std::string& name) {
        const auto cookie =
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str());
        std::unique_ptr<xcb_intern_atom_reply_t, Free> reply(
            xcb_intern_atom_reply(connection_, cookie, nullptr));
        return reply ? reply->atom : XCB_NONE;
    }

    // Waits until the server has handled every request sent so far.
    void sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    std::map<std::string, xcb_window_t> windows_;
};

}  // namespace

int main() {
    TestWindows windows;
    std::cout << "ready" << std::endl;
    std::string pending;
    while (windows.connected()) {
        pollfd watched[] = {{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0},
                            {.fd = windows.fileDescriptor(), .events = POLLIN, .revents = 0}};
        if (::poll(watched, 2, -1) < 0) {
            continue;
        }
        windows.discardEvents();
        if ((watched[0].revents & (POLLIN | POLLHUP)) == 0) {
            continue;
        }
        char chunk[512];
        const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (count <= 0) {
            return 0;
        }
        pending.append(chunk, static_cast<std::size_t>(count));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line == "exit") {
                return 0;
            }
            std::cout << windows.handle(line) << std::endl;
        }
    }
    return 1;
}
