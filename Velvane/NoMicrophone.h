#pragma once

#include "Velvane/MicrophoneControl.h"

namespace velvane {

// The microphone control of a build without a microphone monitor: nothing is metered. Access
// counts as granted, as it does on Linux outside a sandbox.
class NoMicrophone : public MicrophoneControl {
  public:
    void start() override {}
    void stop() override {}
    bool isAuthorized() override { return true; }
    void present(ReadinessPanelModel&) override {}
};

}  // namespace velvane
