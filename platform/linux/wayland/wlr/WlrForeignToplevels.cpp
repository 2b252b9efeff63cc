#include "platform/linux/wayland/wlr/WlrForeignToplevels.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <unistd.h>
#include <wayland-client.h>
#include <wlr-foreign-toplevel-management-unstable-v1-client-protocol.h>

#include "platform/linux/wayland/CompositorProcess.h"

namespace velvane {

namespace {

constexpr std::chrono::seconds kRetryInterval{1};
constexpr std::uint32_t kManagerVersion = 3;
constexpr std::uint32_t kSeatVersion = 1;

}  // namespace

// The protocol's callbacks, which hand each event to the backend or its toplevel.
struct WlrListeners {
    using Self = WlrForeignToplevels;
    using Toplevel = WlrForeignToplevels::Toplevel;

    static Toplevel& toplevel(void* data) { return *static_cast<Toplevel*>(data); }

    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        auto& self = *static_cast<Self*>(data);
        if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 &&
            !self.manager_) {
            self.manager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(
                wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface,
                                 std::min(version, kManagerVersion)));
            zwlr_foreign_toplevel_manager_v1_add_listener(self.manager_, &manager, &self);
        } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self.seat_) {
            self.seat_ = static_cast<wl_seat*>(
                wl_registry_bind(registry, name, &wl_seat_interface, kSeatVersion));
            self.seatName_ = name;
        }
    }

    static void globalRemove(void* data, wl_registry*, std::uint32_t name) {
        auto& self = *static_cast<Self*>(data);
        if (self.seat_ && name == self.seatName_) {
            wl_seat_destroy(self.seat_);
            self.seat_ = nullptr;
        }
    }

    static void listed(void* data, wl_callback* callback, std::uint32_t) {
        auto& self = *static_cast<Self*>(data);
        wl_callback_destroy(callback);
        self.listed_ = nullptr;
        if (!self.manager_) {
            self.log_.write("Velvane: wlroots: el compositor de " + self.displayName_ +
                            " no ofrece zwlr_foreign_toplevel_manager_v1; no se podrán ocultar "
                            "ventanas");
        }
    }

    static void newToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                            zwlr_foreign_toplevel_handle_v1* handle) {
        auto& self = *static_cast<Self*>(data);
        auto& added = self.toplevels_.emplace_back(std::make_unique<Toplevel>());
        added->owner = &self;
        added->handle = handle;
        added->id = self.nextID_++;
        zwlr_foreign_toplevel_handle_v1_add_listener(handle, &toplevelListener, added.get());
    }

    static void finished(void* data, zwlr_foreign_toplevel_manager_v1* manager) {
        auto& self = *static_cast<Self*>(data);
        zwlr_foreign_toplevel_manager_v1_destroy(manager);
        self.manager_ = nullptr;
        // The connection is ended once the events at hand are dispatched.
        self.lostReason_ = "el compositor dejó de listar sus ventanas";
    }

    static void title(void* data, zwlr_foreign_toplevel_handle_v1*, const char* text) {
        toplevel(data).title = text != nullptr ? text : "";
    }

    static void appID(void* data, zwlr_foreign_toplevel_handle_v1*, const char* text) {
        toplevel(data).appID = text != nullptr ? text : "";
    }

    static void output(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}

    static void state(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* values) {
        toplevel(data).states = WlrToplevelStates::fromValues(values->data, values->size);
    }

    static void done(void* data, zwlr_foreign_toplevel_handle_v1*) {
        Toplevel& changed = toplevel(data);
        changed.complete = true;
        changed.owner->changePending_ = true;
    }

    static void closed(void* data, zwlr_foreign_toplevel_handle_v1*) {
        Toplevel& gone = toplevel(data);
        gone.owner->remove(&gone);
    }

    static void parent(void* data, zwlr_foreign_toplevel_handle_v1*,
                       zwlr_foreign_toplevel_handle_v1* handle) {
        toplevel(data).parent = handle;
    }

    static constexpr wl_registry_listener registry{global, globalRemove};
    static constexpr wl_callback_listener callback{listed};
    static constexpr zwlr_foreign_toplevel_manager_v1_listener manager{newToplevel, finished};
    static constexpr zwlr_foreign_toplevel_handle_v1_listener toplevelListener{
        title, appID, output, output, state, done, closed, parent};
};

WlrForeignToplevels::WlrForeignToplevels(std::string displayName, SystemLog& log)
    : displayName_(std::move(displayName)), log_(log), retry_(std::make_unique<QTimer>()) {
    retry_->setInterval(kRetryInterval);
    QObject::connect(retry_.get(), &QTimer::timeout, retry_.get(), [this] { reconnect(); });
    if (!connect()) {
        retry_->start();
    }
}

WlrForeignToplevels::~WlrForeignToplevels() {
    notifier_.reset();
    disconnect();
}

bool WlrForeignToplevels::available() {
    return display_ != nullptr && manager_ != nullptr;
}

std::vector<CompositorWindow> WlrForeignToplevels::windows() {
    std::vector<CompositorWindow> windows;
    for (const auto& toplevel : toplevels_) {
        if (toplevel->complete) {
            windows.push_back(describe(*toplevel));
        }
    }
    return windows;
}

std::optional<std::uint64_t> WlrForeignToplevels::activeWindow() {
    for (const auto& toplevel : toplevels_) {
        if (toplevel->complete && toplevel->states.activated) {
            return toplevel->id;
        }
    }
    return std::nullopt;
}

void WlrForeignToplevels::minimize(std::uint64_t window) {
    if (Toplevel* toplevel = find(window)) {
        zwlr_foreign_toplevel_handle_v1_set_minimized(toplevel->handle);
        flush();
    }
}

void WlrForeignToplevels::unminimize(std::uint64_t window) {
    if (Toplevel* toplevel = find(window)) {
        zwlr_foreign_toplevel_handle_v1_unset_minimized(toplevel->handle);
        flush();
    }
}

void WlrForeignToplevels::activate(std::uint64_t window) {
    Toplevel* toplevel = find(window);
    if (!toplevel) {
        return;
    }
    if (!seat_) {
        if (!seatMissingLogged_) {
            seatMissingLogged_ = true;
            log_.write(
                "Velvane: wlroots: el compositor no ofrece ningún seat; no se pueden "
                "activar ventanas");
        }
        return;
    }
    if (toplevel->states.minimized) {
        zwlr_foreign_toplevel_handle_v1_unset_minimized(toplevel->handle);
    }
    zwlr_foreign_toplevel_handle_v1_activate(toplevel->handle, seat_);
    flush();
}

bool WlrForeignToplevels::connect() {
    display_ = wl_display_connect(displayName_.empty() ? nullptr : displayName_.c_str());
    if (!display_) {
        if (!failureLogged_) {
            failureLogged_ = true;
            log_.write("Velvane: wlroots: no se puede conectar con la pantalla Wayland " +
                       displayName_ + ": " + std::strerror(errno) +
                       "; no se podrán ocultar ventanas hasta que responda");
        }
        return false;
    }
    if (failureLogged_) {
        log_.write("Velvane: wlroots: conectado de nuevo con " + displayName_);
    }
    failureLogged_ = false;
    lostReason_.reset();
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &WlrListeners::registry, this);
    listed_ = wl_display_sync(display_);
    wl_callback_add_listener(listed_, &WlrListeners::callback, this);
    notifier_ =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { onReadable(); });
    return flush();
}

void WlrForeignToplevels::disconnect() {
    for (const auto& toplevel : toplevels_) {
        zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
    }
    toplevels_.clear();
    if (manager_) {
        zwlr_foreign_toplevel_manager_v1_destroy(manager_);
        manager_ = nullptr;
    }
    if (seat_) {
        wl_seat_destroy(seat_);
        seat_ = nullptr;
    }
    if (listed_) {
        wl_callback_destroy(listed_);
        listed_ = nullptr;
    }
    if (registry_) {
        wl_registry_destroy(registry_);
        registry_ = nullptr;
    }
    if (display_) {
        wl_display_disconnect(display_);
        display_ = nullptr;
    }
}

void WlrForeignToplevels::reconnect() {
    if (display_ || !connect()) {
        return;
    }
    retry_->stop();
}

void WlrForeignToplevels::lose(std::string_view why) {
    if (!display_) {
        return;
    }
    // The notifier may be the one whose signal is being handled.
    notifier_->setEnabled(false);
    notifier_.release()->deleteLater();
    disconnect();
    failureLogged_ = true;
    log_.write("Velvane: wlroots: se perdió la conexión con " + displayName_ + " (" +
               std::string(why) + "); no se podrán ocultar ventanas hasta que vuelva");
    retry_->start();
    changePending_ = false;
}

void WlrForeignToplevels::onReadable() {
    if (!display_) {
        return;
    }
    // Events already queued must be dispatched before the socket may be read.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) {
            lose(std::strerror(wl_display_get_error(display_)));
            return;
        }
    }
    wl_display_read_events(display_);
    if (wl_display_dispatch_pending(display_) < 0 || wl_display_get_error(display_) != 0) {
        lose(std::strerror(wl_display_get_error(display_)));
        return;
    }
    if (lostReason_) {
        lose(*std::exchange(lostReason_, std::nullopt));
        return;
    }
    if (flush()) {
        deliverChanges();
    }
}

bool WlrForeignToplevels::flush() {
    if (!display_) {
        return false;
    }
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
        lose(std::strerror(errno));
        return false;
    }
    return true;
}

// The handles are this connection's own numbering, so they name windows only as long as both
// the compositor and this process run.
std::string WlrForeignToplevels::instanceName() {
    if (!display_) {
        return {};
    }
    const std::string compositor = CompositorProcess::describe(
        "wlroots", CompositorProcess::peerOf(wl_display_get_fd(display_)));
    return compositor.empty()
               ? compositor
               : compositor + " " + CompositorProcess::describe("client", ::getpid());
}

void WlrForeignToplevels::deliverChanges() {
    if (!changePending_) {
        return;
    }
    changePending_ = false;
    if (changed_) {
        changed_();
    }
}

WlrForeignToplevels::Toplevel* WlrForeignToplevels::find(std::uint64_t window) {
    const auto found = std::find_if(toplevels_.begin(), toplevels_.end(),
                                    [&](const auto& toplevel) { return toplevel->id == window; });
    if (found == toplevels_.end()) {
        if (display_) {
            log_.write("Velvane: wlroots: la ventana " + std::to_string(window) +
                       " ya no existe; se pasa por alto");
        }
        return nullptr;
    }
    return found->get();
}

std::uint64_t WlrForeignToplevels::idOf(const zwlr_foreign_toplevel_handle_v1* handle) const {
    for (const auto& toplevel : toplevels_) {
        if (toplevel->handle == handle) {
            return toplevel->id;
        }
    }
    return 0;
}

void WlrForeignToplevels::remove(Toplevel* toplevel) {
    for (const auto& other : toplevels_) {
        if (other->parent == toplevel->handle) {
            other->parent = nullptr;
        }
    }
    zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
    changePending_ = changePending_ || toplevel->complete;
    std::erase_if(toplevels_, [&](const auto& held) { return held.get() == toplevel; });
}

CompositorWindow WlrForeignToplevels::describe(const Toplevel& toplevel) const {
    CompositorWindow window;
    window.id = toplevel.id;
    if (!toplevel.appID.empty()) {
        window.hints.windowClass = WindowClass{toplevel.appID, toplevel.appID};
    }
    window.minimized = toplevel.states.minimized;
    window.transientFor = toplevel.parent ? idOf(toplevel.parent) : 0;
    window.normal = window.transientFor == 0;
    window.title = toplevel.title;
    return window;
}

}  // namespace velvane
