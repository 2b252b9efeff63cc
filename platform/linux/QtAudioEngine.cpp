/*
 * Offers the audio engine to callers on any thread while the capture itself lives on a thread of
 * its own. Calls are carried over to that thread and block until they are done, so results can be
 * written straight into the caller's locals. Observer registration is the exception and goes
 * directly to the capture, which locks for it.
 */
#include "platform/linux/QtAudioEngine.h"

#include "platform/linux/QtAudioCapture.h"

namespace velvane {

QtAudioEngine::QtAudioEngine(std::shared_ptr<const PulseDefaultDevices> server)
    : capture_(new QtAudioCapture(std::move(server))) {
    thread_.setObjectName("app.velvane.audio-input");
    capture_->moveToThread(&thread_);
    thread_.start();
    // Runs on the started thread, because the capture's timer has to be started where it lives.
    onAudioThread([this] { capture_->begin(); });
}

QtAudioEngine::~QtAudioEngine() {
    // The order matters: the capture is shut down while its event loop still runs, and deleted
    // only once the thread has finished and can no longer use it.
    onAudioThread([this] { capture_->end(); });
    thread_.quit();
    thread_.wait();
    delete capture_;
}

template <typename Work>
void QtAudioEngine::onAudioThread(Work work) {
    // A tap block or an observer may call the engine from the audio thread. A blocking queued call
    // would deadlock there, so the work runs directly.
    if (QThread::currentThread() == &thread_) {
        work();
    } else {
        QMetaObject::invokeMethod(capture_, std::move(work), Qt::BlockingQueuedConnection);
    }
}

AudioFormat QtAudioEngine::inputFormat() {
    AudioFormat format;
    onAudioThread([this, &format] { format = capture_->inputFormat(); });
    return format;
}

void QtAudioEngine::removeTap() {
    onAudioThread([this] { capture_->removeTap(); });
}

void QtAudioEngine::installTap(std::uint32_t bufferSize, const AudioFormat& format,
                               TapBlock block) {
    // The block can be captured by reference and moved from, since this call does not return
    // before the work has run.
    onAudioThread([this, bufferSize, format, &block] {
        capture_->installTap(bufferSize, format, std::move(block));
    });
}

std::optional<AudioError> QtAudioEngine::start() {
    std::optional<AudioError> error;
    onAudioThread([this, &error] { error = capture_->start(); });
    return error;
}

bool QtAudioEngine::isRunning() {
    bool running = false;
    onAudioThread([this, &running] { running = capture_->isRunning(); });
    return running;
}

void QtAudioEngine::stop() {
    onAudioThread([this] { capture_->stop(); });
}

AudioEngine::ObserverToken QtAudioEngine::observeConfigurationChanges(
    ConfigurationHandler handler) {
    return capture_->observe(std::move(handler));
}

void QtAudioEngine::stopObserving(ObserverToken token) {
    capture_->stopObserving(token);
}

}  // namespace velvane
