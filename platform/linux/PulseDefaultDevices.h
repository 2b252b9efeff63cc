#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>

typedef struct pa_threaded_mainloop pa_threaded_mainloop;
typedef struct pa_context pa_context;

namespace velvane {

// The sound server's default source and sink, as it names them, asked over a PulseAudio
// connection of its own each time, so that the answer is never older than the call. Qt 6.4
// reports neither: its "default" device is merely the first one it was told about. Safe to
// use from any thread but libpulse's own; empty names when the server cannot be reached or
// does not answer in time.
class PulseDefaultDevices {
  public:
    // Connects, waiting a short while at most.
    PulseDefaultDevices();
    PulseDefaultDevices(const PulseDefaultDevices&) = delete;
    PulseDefaultDevices& operator=(const PulseDefaultDevices&) = delete;
    ~PulseDefaultDevices();

    std::string defaultSource() const { return askServer().first; }
    std::string defaultSink() const { return askServer().second; }

  private:
    // The default source and sink.
    std::pair<std::string, std::string> askServer() const;
    // On libpulse's thread.
    void contextStateChanged();

    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;

    std::mutex mutex_;
    std::condition_variable settled_;
    bool connectionSettled_ = false;
};

}  // namespace velvane
