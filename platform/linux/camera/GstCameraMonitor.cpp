#include "platform/linux/camera/GstCameraMonitor.h"

#include <algorithm>

#include <gst/gst.h>

namespace velvane {

namespace {

constexpr const char* kVideoSources = "Video/Source";
constexpr const char* kPipeWireProvider = "pipewiredeviceprovider";
constexpr const char* kV4l2Provider = "v4l2deviceprovider";

// A provider object of its own, not the one the provider factory shares, made once and never
// stopped: stopping a second PipeWire provider breaks the one Qt Multimedia uses.
GstDeviceProvider* newProvider() {
    for (const char* name : {kPipeWireProvider, kV4l2Provider}) {
        GstDeviceProviderFactory* found = gst_device_provider_factory_find(name);
        if (found == nullptr) {
            continue;
        }
        // The provider's type exists once its plugin is loaded.
        GstPluginFeature* loaded = gst_plugin_feature_load(GST_PLUGIN_FEATURE(found));
        gst_object_unref(found);
        if (loaded == nullptr) {
            continue;
        }
        const GType type = gst_device_provider_factory_get_device_provider_type(
            GST_DEVICE_PROVIDER_FACTORY(loaded));
        gst_object_unref(loaded);
        if (type != G_TYPE_INVALID) {
            auto* provider = static_cast<GstDeviceProvider*>(g_object_new(type, nullptr));
            gst_object_ref_sink(provider);
            return provider;
        }
    }
    return nullptr;
}

std::optional<std::string> property(const GstStructure* properties, const char* name) {
    if (properties == nullptr) {
        return std::nullopt;
    }
    const gchar* value = gst_structure_get_string(properties, name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

std::string displayName(GstDevice* device) {
    gchar* name = gst_device_get_display_name(device);
    std::string text = name != nullptr ? name : "";
    g_free(name);
    return text;
}

// One PipeWire node, or one V4L2 device node.
std::string keyOf(const GstStructure* properties, const std::string& name) {
    if (auto serial = property(properties, "object.serial")) {
        return "serial:" + *serial;
    }
    if (auto path = property(properties, "device.path")) {
        return "path:" + *path;
    }
    return "name:" + name;
}

std::string uniqueIDOf(const GstStructure* properties, const std::string& name) {
    if (auto node = property(properties, "node.name")) {
        return *node;
    }
    if (auto path = property(properties, "device.path")) {
        return *path;
    }
    return name;
}

bool markedDefault(const GstStructure* properties) {
    gboolean isDefault = FALSE;
    return properties != nullptr &&
           gst_structure_get_boolean(properties, "is-default", &isDefault) && isDefault;
}

GstDeviceProvider* processProvider() {
    static GstDeviceProvider* const provider = [] {
        GstDeviceProvider* made = newProvider();
        if (made != nullptr) {
            gst_device_provider_start(made);
        }
        return made;
    }();
    return provider;
}

}  // namespace

GstCameraMonitor::GstCameraMonitor() {
    gst_init(nullptr, nullptr);
    provider_ = processProvider();
    if (provider_ == nullptr) {
        return;
    }
    GstBus* bus = gst_device_provider_get_bus(provider_);
    watch_ = gst_bus_add_watch(bus, &GstCameraMonitor::onMessage, this);
    gst_object_unref(bus);
    GList* devices = gst_device_provider_get_devices(provider_);
    for (GList* entry = devices; entry != nullptr; entry = entry->next) {
        add(static_cast<GstDevice*>(entry->data));
    }
    g_list_free_full(devices, gst_object_unref);
}

GstCameraMonitor::~GstCameraMonitor() {
    if (watch_ != 0) {
        g_source_remove(watch_);
    }
}

int GstCameraMonitor::onMessage(GstBus*, GstMessage* message, void* monitor) {
    auto* self = static_cast<GstCameraMonitor*>(monitor);
    GstDevice* device = nullptr;
    switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_DEVICE_ADDED:
            gst_message_parse_device_added(message, &device);
            self->add(device);
            break;
        case GST_MESSAGE_DEVICE_REMOVED:
            gst_message_parse_device_removed(message, &device);
            self->remove(device);
            break;
        default:
            break;
    }
    if (device != nullptr) {
        gst_object_unref(device);
        self->notify();
    }
    return G_SOURCE_CONTINUE;
}

void GstCameraMonitor::add(GstDevice* device) {
    if (!gst_device_has_classes(device, kVideoSources)) {
        return;
    }
    const std::string name = displayName(device);
    GstStructure* properties = gst_device_get_properties(device);
    Camera camera{
        keyOf(properties, name), {uniqueIDOf(properties, name), name}, markedDefault(properties)};
    if (properties != nullptr) {
        gst_structure_free(properties);
    }
    const bool known = std::any_of(cameras_.begin(), cameras_.end(),
                                   [&](const Camera& c) { return c.key == camera.key; });
    if (!known && !gone_.contains(camera.key)) {
        cameras_.push_back(std::move(camera));
    }
}

void GstCameraMonitor::remove(GstDevice* device) {
    const std::string name = displayName(device);
    GstStructure* properties = gst_device_get_properties(device);
    const std::string key = keyOf(properties, name);
    if (properties != nullptr) {
        gst_structure_free(properties);
    }
    std::erase_if(cameras_, [&](const Camera& camera) { return camera.key == key; });
    // A V4L2 device node may come back under the same path; a PipeWire node never does.
    if (key.starts_with("serial:")) {
        gone_.insert(key);
    }
}

void GstCameraMonitor::notify() {
    const std::map<Token, Observer> observers = observers_;
    for (const auto& [token, observer] : observers) {
        if (observers_.contains(token)) {
            observer();
        }
    }
}

std::vector<CaptureDevice> GstCameraMonitor::cameras() const {
    std::vector<CaptureDevice> devices;
    for (const Camera& camera : cameras_) {
        devices.push_back(camera.device);
    }
    return devices;
}

std::optional<CaptureDevice> GstCameraMonitor::camera(const std::string& uniqueID) const {
    const auto found = std::find_if(cameras_.begin(), cameras_.end(),
                                    [&](const Camera& c) { return c.device.uniqueID == uniqueID; });
    if (found == cameras_.end()) {
        return std::nullopt;
    }
    return found->device;
}

std::optional<CaptureDevice> GstCameraMonitor::defaultCamera() const {
    const auto marked = std::find_if(cameras_.begin(), cameras_.end(),
                                     [](const Camera& camera) { return camera.isDefault; });
    if (marked != cameras_.end()) {
        return marked->device;
    }
    if (cameras_.empty()) {
        return std::nullopt;
    }
    return cameras_.front().device;
}

GstCameraMonitor::Token GstCameraMonitor::observe(Observer observer) {
    const Token token = nextToken_++;
    observers_.emplace(token, std::move(observer));
    return token;
}

void GstCameraMonitor::stopObserving(Token token) {
    observers_.erase(token);
}

}  // namespace velvane
