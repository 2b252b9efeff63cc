#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/AudioBuffer.h"
#include "platform/AudioError.h"
#include "platform/AudioFormat.h"

namespace velvane {

// An audio engine whose input node is the system's default input. The input operations work
// on the node's bus 0 and are called from one thread at a time, never the GUI thread.
class AudioEngine {
  public:
    using TapBlock = std::function<void(const AudioBuffer& buffer)>;
    using ConfigurationHandler = std::function<void()>;
    using ObserverToken = std::uint64_t;

    virtual ~AudioEngine() = default;

    // The format the input delivers now.
    virtual AudioFormat inputFormat() = 0;
    // After this returns the block of the removed tap is not called again.
    virtual void removeTap() = 0;
    // `block` is called on an audio thread with each buffer of `bufferSize` frames in
    // `format`, while the engine runs.
    virtual void installTap(std::uint32_t bufferSize, const AudioFormat& format,
                            TapBlock block) = 0;

    virtual std::optional<AudioError> start() = 0;
    virtual bool isRunning() = 0;
    virtual void stop() = 0;

    // The engine's configuration-change notice: `handler` runs on any thread whenever the
    // input or output configuration changes (a default device changed, a device was
    // removed). It must not call back into the engine. Both calls may come from any thread;
    // once stopObserving returns, the handler is not called again.
    virtual ObserverToken observeConfigurationChanges(ConfigurationHandler handler) = 0;
    virtual void stopObserving(ObserverToken token) = 0;
};

}  // namespace velvane
