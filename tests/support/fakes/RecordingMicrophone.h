#pragma once

#include <string>
#include <vector>

#include "Velvane/panel/MicrophoneControl.h"

namespace velvane::testing {

// A microphone that writes its calls to the shared log as "microphone.start",
// "microphone.stop" and "microphone.present".
class RecordingMicrophone : public MicrophoneControl {
  public:
    explicit RecordingMicrophone(std::vector<std::string>& log) : log_(log) {}

    void start() override { log_.push_back("microphone.start"); }
    void stop() override { log_.push_back("microphone.stop"); }
    bool isAuthorized() override { return authorized_; }
    void present(ReadinessPanelModel&) override { log_.push_back("microphone.present"); }

    void setAuthorized(bool authorized) { authorized_ = authorized; }

  private:
    std::vector<std::string>& log_;
    bool authorized_ = true;
};

}  // namespace velvane::testing
