#include "platform/linux/pipewire/ScreenCastCandidate.h"

#include <algorithm>
#include <utility>

#include <pipewire/proxy.h>
#include <pipewire/type.h>

#include "platform/linux/pipewire/ScreenCastNodeRule.h"

namespace velvane {

ScreenCastCandidate::ScreenCastCandidate(pw_registry* registry, std::uint32_t id,
                                         std::uint32_t version, std::function<void()> onVerdict)
    : onVerdict_(std::move(onVerdict)) {
    static constexpr pw_node_events kEvents = {
        .version = PW_VERSION_NODE_EVENTS, .info = onInfo, .param = nullptr};
    node_ = pw_registry_bind(registry, id, PW_TYPE_INTERFACE_Node,
                             std::min<std::uint32_t>(version, PW_VERSION_NODE), 0);
    if (node_ != nullptr) {
        // What pw_node_add_listener comes down to, without its C-style cast.
        pw_proxy_add_object_listener(static_cast<pw_proxy*>(node_), &listener_, &kEvents, this);
    }
}

ScreenCastCandidate::~ScreenCastCandidate() {
    if (node_ != nullptr) {
        spa_hook_remove(&listener_);
        pw_proxy_destroy(static_cast<pw_proxy*>(node_));
    }
}

void ScreenCastCandidate::onInfo(void* data, const pw_node_info* info) {
    auto* candidate = static_cast<ScreenCastCandidate*>(data);
    if (info == nullptr || (info->change_mask & PW_NODE_CHANGE_MASK_PROPS) == 0) {
        return;
    }
    candidate->producer_ = ScreenCastNodeRule::isProducer(info->props);
    candidate->onVerdict_();
}

}  // namespace velvane
