#include "platform/linux/pipewire/ScreenCastSession.h"

#include <algorithm>
#include <utility>

#include <pipewire/proxy.h>
#include <pipewire/type.h>
#include <spa/utils/string.h>

#include "platform/linux/pipewire/ScreenCastNodeRule.h"

namespace velvane {

std::unique_ptr<ScreenCastSession> ScreenCastSession::connect(pw_context* context, Events events) {
    pw_core* core = pw_context_connect(context, nullptr, 0);
    if (core == nullptr) {
        return nullptr;
    }
    std::unique_ptr<ScreenCastSession> session(new ScreenCastSession(core, std::move(events)));
    if (!session->listen()) {
        return nullptr;
    }
    return session;
}

ScreenCastSession::ScreenCastSession(pw_core* core, Events events)
    : events_(std::move(events)), core_(core) {}

ScreenCastSession::~ScreenCastSession() {
    candidates_.clear();
    if (registry_ != nullptr) {
        spa_hook_remove(&registryListener_);
        pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry_));
    }
    spa_hook_remove(&coreListener_);
    pw_core_disconnect(core_);
}

// PipeWire's add_listener macros cast their argument C-style; on a proxy they come down to
// pw_proxy_add_object_listener, and the core and the registry are proxies.
bool ScreenCastSession::listen() {
    static const pw_core_events kCoreEvents = [] {
        pw_core_events events{};
        events.version = PW_VERSION_CORE_EVENTS;
        events.error = onCoreError;
        return events;
    }();
    static const pw_registry_events kRegistryEvents = [] {
        pw_registry_events events{};
        events.version = PW_VERSION_REGISTRY_EVENTS;
        events.global = onGlobal;
        events.global_remove = onGlobalRemove;
        return events;
    }();
    pw_proxy_add_object_listener(reinterpret_cast<pw_proxy*>(core_), &coreListener_, &kCoreEvents,
                                 this);
    registry_ = pw_core_get_registry(core_, PW_VERSION_REGISTRY, 0);
    if (registry_ == nullptr) {
        return false;
    }
    pw_proxy_add_object_listener(reinterpret_cast<pw_proxy*>(registry_), &registryListener_,
                                 &kRegistryEvents, this);
    return true;
}

void ScreenCastSession::onGlobal(void* data, std::uint32_t id, std::uint32_t, const char* type,
                                 std::uint32_t version, const spa_dict* properties) {
    auto* session = static_cast<ScreenCastSession*>(data);
    if (session->lost_ || !spa_streq(type, PW_TYPE_INTERFACE_Node) ||
        !ScreenCastNodeRule::hasProducerClass(properties)) {
        return;
    }
    session->candidates_[id] = std::make_unique<ScreenCastCandidate>(
        session->registry_, id, version, [session] { session->reportProducers(); });
}

void ScreenCastSession::onGlobalRemove(void* data, std::uint32_t id) {
    auto* session = static_cast<ScreenCastSession*>(data);
    if (session->candidates_.erase(id) > 0) {
        session->reportProducers();
    }
}

void ScreenCastSession::onCoreError(void* data, std::uint32_t id, int, int, const char*) {
    auto* session = static_cast<ScreenCastSession*>(data);
    if (id != PW_ID_CORE || session->lost_) {
        return;
    }
    session->lost_ = true;
    session->events_.onLost();
}

void ScreenCastSession::reportProducers() {
    if (lost_) {
        return;
    }
    const bool producerPresent = std::ranges::any_of(
        candidates_, [](const auto& entry) { return entry.second->isProducer(); });
    events_.onProducers(producerPresent);
}

}  // namespace velvane
