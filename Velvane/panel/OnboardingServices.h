#pragma once

#include "Velvane/desktop/DesktopContext.h"
#include "Velvane/panel/CameraControl.h"
#include "Velvane/panel/MicrophoneControl.h"
#include "Velvane/readiness/CompatibilitySources.h"
#include "platform/MainQueue.h"
#include "platform/SettingsLinks.h"

namespace velvane {

// What the onboarding wizard works through. All of it outlives the wizard.
struct OnboardingServices {
    CameraControl& camera;
    MicrophoneControl& microphone;
    // The Desktop folder whose access the wizard asks for and whose entries it counts.
    DesktopContext desktop;
    CompatibilitySources compatibility;
    SettingsLinks& settingsLinks;
    MainQueue& mainQueue;
};

}  // namespace velvane
