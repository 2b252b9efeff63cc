#pragma once

#include "platform/GlobalPointerObserver.h"

namespace velvane::testing {

// A pointer observer whose presses the test makes with press().
class ManualPointerObserver : public GlobalPointerObserver {
  public:
    bool start(Handler handler) override {
        handler_ = std::move(handler);
        return true;
    }

    bool isStarted() const { return handler_ != nullptr; }
    void press(Button button = Button::left) { handler_(button); }

  private:
    Handler handler_;
};

}  // namespace velvane::testing
