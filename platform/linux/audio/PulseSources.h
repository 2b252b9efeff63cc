#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "platform/linux/audio/PulseConnection.h"
#include "platform/linux/audio/PulseSource.h"

struct pa_source_info;

namespace velvane::PulseSources {

constexpr std::chrono::seconds answerLimit{2};

PulseSource fromInfo(const pa_source_info& info);

// With the connection's lock held, off its thread. None when the server has no default source
// or does not answer in time.
std::optional<PulseSource> defaultSource(const PulseConnection& connection);
std::vector<PulseSource> all(const PulseConnection& connection);

}  // namespace velvane::PulseSources
