#pragma once

#include <QAbstractAnimation>
#include <QAnimationDriver>
#include <QCoreApplication>

namespace velvane::testing {

// Drives the views' animations on a clock the test moves by hand, for as long as it exists.
class ManualAnimationDriver : public QAnimationDriver {
  public:
    ManualAnimationDriver() { install(); }
    ~ManualAnimationDriver() override { uninstall(); }
    ManualAnimationDriver(const ManualAnimationDriver&) = delete;
    ManualAnimationDriver& operator=(const ManualAnimationDriver&) = delete;

    // Animations start from the event queue, so what is posted runs first.
    void advanceBy(qint64 milliseconds) {
        QCoreApplication::processEvents();
        elapsed_ += milliseconds;
        advance();
    }

    qint64 elapsed() const override { return elapsed_; }

  private:
    qint64 elapsed_ = 0;
};

}  // namespace velvane::testing
