#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/CaptureDevice.h"

typedef struct _GstBus GstBus;
typedef struct _GstDevice GstDevice;
typedef struct _GstDeviceMonitor GstDeviceMonitor;
typedef struct _GstMessage GstMessage;

namespace velvane {

// The cameras GStreamer's device providers report (V4L2, and PipeWire through
// gstreamer1.0-pipewire), each once, under an identifier that stays from one run to the next:
// its PipeWire node name, else its device path. Lives on the GUI thread, whose event loop
// delivers GStreamer's device messages.
//
// PipeWire's provider (0.3.65) announces a camera a second time once it starts streaming and
// never takes that second announcement back when the camera goes, so Qt Multimedia's own list
// keeps cameras that are gone. Here a camera is one PipeWire node (one object serial), and it
// is gone with its node.
class GstCameraMonitor {
  public:
    using Observer = std::function<void()>;
    using Token = std::uint64_t;

    GstCameraMonitor();
    GstCameraMonitor(const GstCameraMonitor&) = delete;
    GstCameraMonitor& operator=(const GstCameraMonitor&) = delete;
    ~GstCameraMonitor();

    // In the order they appeared.
    std::vector<CaptureDevice> cameras() const;
    std::optional<CaptureDevice> camera(const std::string& uniqueID) const;
    // The camera a provider marks as the default, else the first one.
    std::optional<CaptureDevice> defaultCamera() const;

    // `observer` runs on the GUI thread after every change of the list.
    Token observe(Observer observer);
    void stopObserving(Token token);

  private:
    struct Camera {
        std::string key;
        CaptureDevice device;
        bool isDefault = false;
    };

    static int onMessage(GstBus* bus, GstMessage* message, void* monitor);
    void add(GstDevice* device);
    void remove(GstDevice* device);
    void notify();

    GstDeviceMonitor* monitor_ = nullptr;
    unsigned watch_ = 0;
    std::vector<Camera> cameras_;
    // Keys of cameras that went away; announcements of them that arrive late are dropped.
    std::set<std::string> gone_;
    std::map<Token, Observer> observers_;
    Token nextToken_ = 1;
};

}  // namespace velvane
