#pragma once

#include <QSocketNotifier>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SystemLog.h"
#include "platform/linux/wayland/CompositorWindows.h"
#include "platform/linux/wayland/wlr/WlrToplevelStates.h"

struct wl_callback;
struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_foreign_toplevel_manager_v1;

namespace velvane {

// The toplevels of a wlroots compositor (labwc, Hyprland, river, Wayfire and the like) over
// zwlr_foreign_toplevel_management_v1, on a Wayland connection of Velvane's own whose socket is
// watched on the GUI thread's event loop: nothing waits for the compositor. The protocol names
// no process, so every window of one application ID counts as one instance. When the
// compositor goes away, that is logged, the backend is unavailable and sees no window, and it
// connects again once the display is back.
class WlrForeignToplevels : public CompositorWindows {
  public:
    // `displayName` is the compositor's WAYLAND_DISPLAY. Needs a Qt event loop on the calling
    // thread.
    WlrForeignToplevels(std::string displayName, SystemLog& log);
    WlrForeignToplevels(const WlrForeignToplevels&) = delete;
    WlrForeignToplevels& operator=(const WlrForeignToplevels&) = delete;
    ~WlrForeignToplevels() override;

    bool available() override;
    std::vector<CompositorWindow> windows() override;
    std::optional<std::uint64_t> activeWindow() override;
    void minimize(std::uint64_t window) override;
    void unminimize(std::uint64_t window) override;
    void activate(std::uint64_t window) override;
    void setChangeHandler(ChangeHandler handler) override { changed_ = std::move(handler); }
    std::string displayName() override { return displayName_; }
    std::string instanceName() override;

  private:
    friend struct WlrListeners;

    struct Toplevel {
        WlrForeignToplevels* owner = nullptr;
        zwlr_foreign_toplevel_handle_v1* handle = nullptr;
        std::uint64_t id = 0;
        std::string title;
        std::string appID;
        WlrToplevelStates states;
        zwlr_foreign_toplevel_handle_v1* parent = nullptr;
        // The compositor has sent its first done: what it told is complete.
        bool complete = false;
    };

    bool connect();
    void disconnect();
    void reconnect();
    void lose(std::string_view why);
    void onReadable();
    bool flush();
    void deliverChanges();
    Toplevel* find(std::uint64_t window);
    std::uint64_t idOf(const zwlr_foreign_toplevel_handle_v1* handle) const;
    void remove(Toplevel* toplevel);
    CompositorWindow describe(const Toplevel& toplevel) const;

    std::string displayName_;
    SystemLog& log_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_callback* listed_ = nullptr;
    wl_seat* seat_ = nullptr;
    std::uint32_t seatName_ = 0;
    zwlr_foreign_toplevel_manager_v1* manager_ = nullptr;
    std::vector<std::unique_ptr<Toplevel>> toplevels_;
    std::uint64_t nextID_ = 1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QTimer> retry_;
    bool failureLogged_ = false;
    bool seatMissingLogged_ = false;
    bool changePending_ = false;
    std::optional<std::string> lostReason_;
    ChangeHandler changed_;
};

}  // namespace velvane
