#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include <pipewire/context.h>
#include <pipewire/core.h>
#include <spa/utils/hook.h>

#include "platform/linux/pipewire/ScreenCastCandidate.h"

namespace velvane {

// One connection to the PipeWire daemon, on the loop thread that dispatches its context: it
// follows the registry's nodes and tells whether any of them produces a screen cast, until the
// connection is lost. Made, used and destroyed on that thread (or once the thread has stopped).
class ScreenCastSession {
  public:
    struct Events {
        // Whether a producer exists now; called whenever that may have changed.
        std::function<void(bool producerPresent)> onProducers;
        // The daemon went away or broke the connection. Nothing is reported afterwards; the
        // owner destroys the session outside this call.
        std::function<void()> onLost;
    };

    // None when no daemon answers.
    static std::unique_ptr<ScreenCastSession> connect(pw_context* context, Events events);

    ScreenCastSession(const ScreenCastSession&) = delete;
    ScreenCastSession& operator=(const ScreenCastSession&) = delete;
    ~ScreenCastSession();

  private:
    ScreenCastSession(pw_core* core, Events events);
    bool listen();

    static void onGlobal(void* data, std::uint32_t id, std::uint32_t permissions, const char* type,
                         std::uint32_t version, const spa_dict* properties);
    static void onGlobalRemove(void* data, std::uint32_t id);
    static void onCoreError(void* data, std::uint32_t id, int sequence, int result,
                            const char* message);

    void reportProducers();

    Events events_;
    pw_core* core_;
    pw_registry* registry_ = nullptr;
    spa_hook coreListener_{};
    spa_hook registryListener_{};
    std::map<std::uint32_t, std::unique_ptr<ScreenCastCandidate>> candidates_;
    bool lost_ = false;
};

}  // namespace velvane
