/*
 * Measures how long one thread sleeps between two beats of a timer in its event loop. The timer
 * stores the current time in an atomic, and a second thread samples it about every millisecond,
 * adding up the time in which /proc shows the watched thread asleep. When the beat changes, the
 * sum is kept if it is the longest so far. The mutex guards the stop flag, the step's name and the
 * longest wait; the sampling and the rescue callback run without it.
 */
#include "tests/support/harness/GuiThreadStallWatch.h"

#include <fstream>
#include <sstream>

#include <sys/syscall.h>
#include <unistd.h>

namespace velvane::testing {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kBeatInterval{2};
constexpr std::chrono::milliseconds kSampleInterval{1};

std::int64_t ticksNow() {
    return Clock::now().time_since_epoch().count();
}

}  // namespace

GuiThreadStallWatch::GuiThreadStallWatch(std::chrono::milliseconds rescueAfter,
                                         std::function<void()> rescue)
    : watchedThread_(static_cast<pid_t>(::syscall(SYS_gettid))),
      rescueAfter_(rescueAfter),
      rescue_(std::move(rescue)),
      lastBeat_(ticksNow()) {
    beat_.setTimerType(Qt::PreciseTimer);
    beat_.setInterval(kBeatInterval);
    QObject::connect(&beat_, &QTimer::timeout, [this] { lastBeat_.store(ticksNow()); });
    beat_.start();
    // Started last, because watch() reads the other members at once.
    watcher_ = std::thread([this] { watch(); });
}

GuiThreadStallWatch::~GuiThreadStallWatch() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopping_.notify_all();
    watcher_.join();
}

void GuiThreadStallWatch::step(std::string name) {
    lastBeat_.store(ticksNow());
    const std::lock_guard lock(mutex_);
    step_ = std::move(name);
}

GuiThreadStallWatch::Wait GuiThreadStallWatch::longestWait() const {
    const std::lock_guard lock(mutex_);
    return longest_;
}

// The sleeping time of a gap is summed from samples, each counting the time since the one
// before; a gap ends with the next beat.
void GuiThreadStallWatch::watch() {
    std::int64_t gapBeat = lastBeat_.load();
    Clock::duration sleeping{0};
    Clock::time_point sampled = Clock::now();
    bool rescued = false;
    std::unique_lock lock(mutex_);
    while (!stopping_.wait_for(lock, kSampleInterval, [this] { return stop_; })) {
        lock.unlock();
        const Clock::time_point now = Clock::now();
        const Clock::duration sinceSample = now - sampled;
        sampled = now;
        const std::int64_t beat = lastBeat_.load();
        if (beat != gapBeat) {
            endGap(sleeping);
            gapBeat = beat;
            sleeping = Clock::duration{0};
            rescued = false;
        } else if (now.time_since_epoch().count() - beat >
                       Clock::duration(kBeatInterval * 2).count() &&
                   watchedThreadSleeps()) {
            // Counted only when the last beat is more than 4 ms old, twice the interval, because
            // an idle event loop also sleeps between beats. At 3 ms nothing is added; at 5 ms the
            // time since the previous sample is.
            sleeping += sinceSample;
            // The flag limits the callback to one call per gap.
            if (!rescued && sleeping > rescueAfter_) {
                rescued = true;
                rescue_();
            }
        }
        lock.lock();
    }
}

void GuiThreadStallWatch::endGap(Clock::duration sleeping) {
    const auto length = std::chrono::duration_cast<std::chrono::milliseconds>(sleeping);
    const std::lock_guard lock(mutex_);
    if (length > longest_.length) {
        longest_ = {length, step_};
    }
}

// The state letter of /proc/self/task/<id>/stat, after the command name in parentheses: S and D
// are the two sleeps.
bool GuiThreadStallWatch::watchedThreadSleeps() const {
    std::ifstream stat("/proc/self/task/" + std::to_string(watchedThread_) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');
    if (end == std::string::npos || end + 2 >= line.size()) {
        return false;
    }
    // A space stands between the parenthesis and the letter: in "71 (test) S 1" the parenthesis is
    // at index 8 and the state at 10.
    const char state = line[end + 2];
    return state == 'S' || state == 'D';
}

}  // namespace velvane::testing
