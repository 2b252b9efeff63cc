#pragma once

#include <chrono>
#include <functional>

typedef struct pa_threaded_mainloop pa_threaded_mainloop;
typedef struct pa_context pa_context;

namespace velvane {

// A connection to the PulseAudio server (PipeWire's pulse server among them) with a thread of
// its own, libpulse's threaded main loop, on which every callback of the connection runs with
// the connection's lock held. Every wait is bounded: a server that does not answer makes an
// operation fail rather than hang its caller.
class PulseConnection {
  public:
    // Holds the connection's lock; callbacks hold it already.
    class Lock {
      public:
        explicit Lock(const PulseConnection& connection);
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        ~Lock();

      private:
        pa_threaded_mainloop* mainloop_;
    };

    static constexpr std::chrono::seconds connectLimit{3};

    // Connects, waiting for connectLimit at most; `name` names the thread and the client.
    explicit PulseConnection(const char* name);
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;
    // Not to be called on the connection's thread.
    ~PulseConnection();

    // Disconnects and ends the connection's thread: no callback runs once this returns. Not to
    // be called on the connection's thread; the destructor does it too.
    void close();

    // Whether the connection is up; with the lock held.
    bool ready() const;
    // Whether the server answered within the limit, accepting or refusing, or there is none;
    // false while it hangs. With the lock held.
    bool answered() const;
    pa_context* context() const { return context_; }

    // With the lock held, off the connection's thread: waits until `done` holds or the limit
    // passes, and says whether it holds. Callbacks that change what `done` looks at call
    // wake().
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) const;
    void wake() const;

  private:
    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    bool closed_ = false;
};

}  // namespace velvane
