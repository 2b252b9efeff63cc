#pragma once

#include <QObject>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Velvane/runtime/BackgroundQueue.h"
#include "platform/AudioBuffer.h"
#include "platform/AudioEngine.h"
#include "platform/AudioFile.h"
#include "platform/AudioFormat.h"

namespace velvane {

// What the microphone monitor shares with its audio queue and the tap's audio thread: the
// current metering run and its engine, the tap format and the echo recording. The GUI thread
// alone begins and ends runs and sets and drops the recording; the other threads read them
// through this object, which is why each of its members is guarded. Tasks that outlive the
// monitor reach it only through postToMonitor, which stops once the monitor has detached.
//
// Tasks for the monitor wait in an inbox under the lock, and the monitor is asked by name, with
// nothing attached, to drain it: the tasks pass from thread to thread under a lock of their
// own rather than through the event queue.
class MicrophoneSharedState {
  public:
    using Task = std::function<void()>;
    // Tells the runs apart, so that work for a run that has ended is recognised as such.
    using RunID = std::uint64_t;

    // `monitor` has an invokable method drainInbox(), which runs the tasks of takeInbox().
    MicrophoneSharedState(QObject& monitor, BackgroundQueue& audioQueue);

    // Called by the monitor as it is destroyed: afterwards nothing is posted anywhere.
    void detach();
    bool attached() const;
    // Runs `task` on the monitor's thread, through its inbox; nothing once detached.
    void postToMonitor(Task task);
    // Called by the monitor on its thread when asked to drain its inbox.
    std::deque<Task> takeInbox();
    void postToAudioQueue(Task task);

    RunID beginRun(std::shared_ptr<AudioEngine> engine);
    // Ends the current run and hands its engine over.
    std::shared_ptr<AudioEngine> endRun();
    bool running() const;
    bool isCurrentRun(RunID run) const;
    // The engine of `run` while it is the current run; none otherwise.
    std::shared_ptr<AudioEngine> engineOf(RunID run) const;

    void setTapFormat(const AudioFormat& format);
    std::optional<AudioFormat> tapFormat() const;

    // The recording belongs to the run current when it is set.
    void setRecording(std::unique_ptr<AudioFile> file);
    // Takes the recording out; once this returns, nothing more is written to it.
    std::unique_ptr<AudioFile> takeRecording();
    // Appends a buffer of `run` to the recording, if there is one of that run. Write errors
    // are dropped.
    void appendToRecording(RunID run, const AudioBuffer& buffer);

  private:
    mutable std::mutex mutex_;
    QObject* monitor_;
    BackgroundQueue* audioQueue_;
    bool running_ = false;
    RunID currentRun_ = 0;
    std::shared_ptr<AudioEngine> engine_;
    std::optional<AudioFormat> tapFormat_;
    std::deque<Task> inbox_;

    // Apart from mutex_, so that writing to the file never holds up the GUI thread's reads.
    std::mutex recordingMutex_;
    std::unique_ptr<AudioFile> recording_;
    RunID recordingRun_ = 0;
};

}  // namespace velvane
