#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <array>
#include <memory>

#include <signal.h>

#include "platform/linux/system/UniqueFd.h"

namespace velvane {

// Turns SIGTERM and SIGINT into the `received` signal on the thread that made this object, so
// that a request to end can run the ordinary shutdown instead of ending the process where it
// stands. The handler only writes the signal's number to a pipe, which a socket notifier reads.
//
// A signal that was ignored when this object was made stays ignored, as a program started with
// it ignored expects. Once one signal has been taken, both get back the actions this object found
// (usually the default, which ends the process), so that a second one ends a shutdown that hangs;
// the object's destruction puts them back as well. Only one object listens at a time: another one
// made meanwhile does nothing.
class TerminationSignals : public QObject {
    Q_OBJECT

  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;
    ~TerminationSignals() override;

    // Whether this is the object that the handler reports to.
    bool isListening() const { return notifier_ != nullptr; }

  signals:
    void received(int signalNumber);

  private:
    void takeSignal();
    void restorePrevious();

    static constexpr std::array<int, 2> handled{SIGTERM, SIGINT};

    UniqueFd readEnd_;
    UniqueFd writeEnd_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::array<struct sigaction, handled.size()> previous_{};
    std::array<bool, handled.size()> installed_{};
};

}  // namespace velvane
