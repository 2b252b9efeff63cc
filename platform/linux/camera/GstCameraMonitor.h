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
typedef struct _GstDeviceProvider GstDeviceProvider;
typedef struct _GstMessage GstMessage;

namespace velvane {

// The cameras GStreamer's PipeWire device provider (gstreamer1.0-pipewire) reports, or its
// V4L2 provider where there is no PipeWire plugin, each once, under an identifier that stays
// from one run to the next: its PipeWire node name, else its device path. Lives on the GUI
// thread, whose event loop delivers the provider's messages.
//
// Qt Multimedia watches the same providers, and can keep an entry of a camera that is gone.
// A provider is one object per process whose messages reach one device monitor only, the one
// that started watching last; so the monitor here has a provider object of its own, one for
// the process, which one monitor at a time watches.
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

    GstDeviceProvider* provider_ = nullptr;
    unsigned watch_ = 0;
    std::vector<Camera> cameras_;
    // Keys of cameras that went away; announcements of them that arrive late are dropped.
    std::set<std::string> gone_;
    std::map<Token, Observer> observers_;
    Token nextToken_ = 1;
};

}  // namespace velvane
