#include "platform/linux/system/TerminationSignals.h"

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace velvane {

namespace {

// Where the handler writes; -1 while no object listens.
std::atomic<int> signalPipe{-1};

extern "C" void writeSignalNumber(int signalNumber) {
    const int savedErrno = errno;
    const auto number = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a signal to take, so a lost byte loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe.load(), &number, 1);
    errno = savedErrno;
}

bool ignored(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    int ends[2];
    if (signalPipe.load() >= 0 || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    readEnd_.reset(ends[0]);
    writeEnd_.reset(ends[1]);
    signalPipe.store(writeEnd_.get());

    struct sigaction action {};
    action.sa_handler = writeSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < handled.size(); ++i) {
        if (::sigaction(handled[i], nullptr, &previous_[i]) == 0 && !ignored(previous_[i])) {
            installed_[i] = ::sigaction(handled[i], &action, nullptr) == 0;
        }
    }
    notifier_ = std::make_unique<QSocketNotifier>(readEnd_.get(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::takeSignal);
}

TerminationSignals::~TerminationSignals() {
    restorePrevious();
    if (signalPipe.load() == writeEnd_.get() && writeEnd_.valid()) {
        signalPipe.store(-1);
    }
}

void TerminationSignals::takeSignal() {
    unsigned char number = 0;
    ssize_t count = 0;
    do {
        count = ::read(readEnd_.get(), &number, 1);
    } while (count < 0 && errno == EINTR);
    if (count != 1) {
        return;
    }
    restorePrevious();
    notifier_->setEnabled(false);
    emit received(number);
}

void TerminationSignals::restorePrevious() {
    for (std::size_t i = 0; i < handled.size(); ++i) {
        if (installed_[i]) {
            ::sigaction(handled[i], &previous_[i], nullptr);
            installed_[i] = false;
        }
    }
}

}  // namespace velvane
