#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "Velvane/panel/CameraControl.h"
#include "Velvane/panel/MicrophoneControl.h"
#include "Velvane/panel/ReadinessPanelModel.h"
#include "Velvane/readiness/ReadinessCoordinator.h"
#include "Velvane/shell/Popover.h"
#include "Velvane/shell/ScreenGeometry.h"
#include "Velvane/shell/StatusItem.h"
#include "core/PreferencesStore.h"
#include "platform/GlobalPointerObserver.h"
#include "platform/MainQueue.h"

namespace velvane {

// What the tray icon and the popover work with. All of it outlives the controller.
struct TrayServices {
    StatusItem& statusItem;
    Popover& popover;
    GlobalPointerObserver& pointerObserver;
    ScreenGeometry& screens;
    MainQueue& mainQueue;
    PreferencesStore& store;
    CameraControl& camera;
    MicrophoneControl& microphone;
    ReadinessCoordinator& coordinator;
    // The folder that holds the status images "open.svg" and "close.svg".
    QString statusImageFolder;
    // The application's version; empty when it has none.
    QString version;
    // The language the user sees now.
    std::function<std::string()> language;
    // A new readiness panel, its actions wired.
    std::function<std::unique_ptr<ReadinessPanelModel>()> makePanel;
};

}  // namespace velvane
