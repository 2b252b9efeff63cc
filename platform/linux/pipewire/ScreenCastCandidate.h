#pragma once

#include <cstdint>
#include <functional>

#include <pipewire/core.h>
#include <pipewire/node.h>
#include <spa/utils/hook.h>

namespace velvane {

// A node whose media class a screen-cast producer has, bound to read all its properties: only
// they tell a camera from a screen cast. Lives on the loop thread that dispatches `registry`.
class ScreenCastCandidate {
  public:
    // `onVerdict` is called on the loop thread each time the node's properties arrive or change.
    ScreenCastCandidate(pw_registry* registry, std::uint32_t id, std::uint32_t version,
                        std::function<void()> onVerdict);
    ScreenCastCandidate(const ScreenCastCandidate&) = delete;
    ScreenCastCandidate& operator=(const ScreenCastCandidate&) = delete;
    ~ScreenCastCandidate();

    // False until the node's properties have arrived and make it a producer.
    bool isProducer() const { return producer_; }

  private:
    static void onInfo(void* data, const pw_node_info* info);

    void* node_ = nullptr;
    spa_hook listener_{};
    bool producer_ = false;
    std::function<void()> onVerdict_;
};

}  // namespace velvane
