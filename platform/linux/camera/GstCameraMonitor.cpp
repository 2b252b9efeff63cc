#include "platform/linux/camera/GstCameraMonitor.h"

#include <QAudioDevice>
#include <QCameraDevice>
#include <QMediaDevices>
#include <algorithm>
#include <chrono>
#include <thread>

#include <gst/gst.h>

#include "platform/linux/camera/PipeWireFrameCopies.h"
#include "platform/linux/camera/QtRemovedDevices.h"

namespace velvane {

namespace {

constexpr const char* kVideoSources = "Video/Source";
constexpr const char* kPipeWireProvider = "pipewiredeviceprovider";
constexpr const char* kV4l2Provider = "v4l2deviceprovider";
constexpr const char* kPulseProvider = "pulsedeviceprovider";
constexpr std::chrono::seconds kSoundServerRetry{1};

// A provider object of its own, not the one the provider factory shares: stopping a second
// PipeWire provider breaks the one Qt Multimedia uses, so it runs for the rest of the process.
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

// Qt Multimedia's device monitor asks for sound devices too, and GStreamer's PulseAudio
// provider then waits for the sound server without a time limit, forever when it hangs, and
// Qt Multimedia with it. Velvane hears the microphone through libpulse itself, so no device
// monitor of this process uses that provider.
void leaveOutTheSoundServerProvider() {
    GstDeviceProviderFactory* pulse = gst_device_provider_factory_find(kPulseProvider);
    if (pulse != nullptr) {
        gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(pulse), GST_RANK_NONE);
        gst_object_unref(pulse);
    }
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

}  // namespace

// The provider's bus calls in here, on the thread that posts.
struct GstCameraMonitorBus {
    static GstBusSyncReply onMessage(GstBus*, GstMessage* message, gpointer monitor) {
        static_cast<GstCameraMonitor*>(monitor)->handle(message);
        return GST_BUS_DROP;
    }
};

// One for the life of the process: the provider it starts runs as long.
std::shared_ptr<GstCameraMonitor> GstCameraMonitor::forProcess() {
    static const std::shared_ptr<GstCameraMonitor> monitor(new GstCameraMonitor,
                                                           [](GstCameraMonitor*) {});
    return monitor;
}

GstCameraMonitor::GstCameraMonitor() = default;

GstCameraMonitor::~GstCameraMonitor() = default;

void GstCameraMonitor::start(SoundServerCheck soundServerAnswers) {
    {
        const std::lock_guard lock(mutex_);
        if (started_) {
            return;
        }
        started_ = true;
    }
    std::thread([this, check = std::move(soundServerAnswers)] { setUp(check); }).detach();
}

// GStreamer and the provider are set up here, away from the GUI thread, and so is Qt
// Multimedia's connection to the sound server, once the server answers. Qt Multimedia keeps its
// camera list on the GUI thread and is set up there after that.
void GstCameraMonitor::setUp(const SoundServerCheck& soundServerAnswers) {
    gst_init(nullptr, nullptr);
    leaveOutTheSoundServerProvider();
    PipeWireFrameCopies::install();
    GstDeviceProvider* provider = newProvider();
    QtRemovedDevices::balance(provider);
    startProvider(provider);
    while (soundServerAnswers && !soundServerAnswers()) {
        std::this_thread::sleep_for(kSoundServerRetry);
    }
    // Qt's own connection to the sound server, made here so that the GUI thread finds it made.
    QMediaDevices::audioInputs();
    QMetaObject::invokeMethod(
        &guiContext_, [this] { setUpQtMultimedia(); }, Qt::QueuedConnection);
}

void GstCameraMonitor::setUpQtMultimedia() {
    qtDevices_ = std::make_unique<QMediaDevices>();
    // Queued: Qt tells of changes while it holds its own lock.
    QObject::connect(
        qtDevices_.get(), &QMediaDevices::videoInputsChanged, &guiContext_,
        [this] { rememberQtEntries(); }, Qt::QueuedConnection);
    rememberQtEntries();
    std::vector<std::function<void()>> waiting;
    {
        const std::lock_guard lock(mutex_);
        listed_ = true;
        waiting = std::move(waiting_);
        waiting_.clear();
    }
    for (std::function<void()>& then : waiting) {
        then();
    }
}

void GstCameraMonitor::rememberQtEntries() {
    for (const QCameraDevice& entry : QMediaDevices::videoInputs()) {
        qtEntriesSeen_.emplace(entry.id(), entry.description().toStdString());
    }
}

void GstCameraMonitor::follow(const std::set<std::string>& presentNames) {
    if (qtDevices_) {
        for (const auto& [entry, name] : qtEntriesSeen_) {
            if (presentNames_.contains(name) && !presentNames.contains(name)) {
                staleQtEntries_.insert(entry);
            }
        }
        rememberQtEntries();
    }
    presentNames_ = presentNames;
    notify();
}

// Messages are taken from the start on, so that none is lost between the listing and the
// watching; a camera seen twice is listed once.
void GstCameraMonitor::startProvider(GstDeviceProvider* provider) {
    if (provider == nullptr) {
        return;
    }
    GstBus* bus = gst_device_provider_get_bus(provider);
    gst_bus_set_sync_handler(bus, &GstCameraMonitorBus::onMessage, this, nullptr);
    gst_object_unref(bus);
    gst_device_provider_start(provider);
    GList* devices = gst_device_provider_get_devices(provider);
    {
        const std::lock_guard lock(mutex_);
        provider_ = provider;
        for (GList* entry = devices; entry != nullptr; entry = entry->next) {
            add(static_cast<GstDevice*>(entry->data));
        }
        tellGuiThread();
    }
    g_list_free_full(devices, gst_object_unref);
}

void GstCameraMonitor::handle(GstMessage* message) {
    GstDevice* device = nullptr;
    const std::lock_guard lock(mutex_);
    switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_DEVICE_ADDED:
            gst_message_parse_device_added(message, &device);
            add(device);
            break;
        case GST_MESSAGE_DEVICE_REMOVED:
            gst_message_parse_device_removed(message, &device);
            remove(device);
            break;
        default:
            break;
    }
    if (device != nullptr) {
        gst_object_unref(device);
        tellGuiThread();
    }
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

void GstCameraMonitor::tellGuiThread() {
    std::set<std::string> names;
    for (const Camera& camera : cameras_) {
        names.insert(camera.device.localizedName);
    }
    QMetaObject::invokeMethod(
        &guiContext_, [this, names = std::move(names)] { follow(names); }, Qt::QueuedConnection);
}

void GstCameraMonitor::notify() {
    const std::map<Token, Observer> observers = observers_;
    for (const auto& [token, observer] : observers) {
        if (observers_.contains(token)) {
            observer();
        }
    }
}

bool GstCameraMonitor::listed() const {
    const std::lock_guard lock(mutex_);
    return listed_;
}

void GstCameraMonitor::whenListed(std::function<void()> then) {
    {
        const std::lock_guard lock(mutex_);
        if (!listed_) {
            waiting_.push_back(std::move(then));
            return;
        }
    }
    QMetaObject::invokeMethod(&guiContext_, std::move(then), Qt::QueuedConnection);
}

std::vector<CaptureDevice> GstCameraMonitor::cameras() const {
    const std::lock_guard lock(mutex_);
    std::vector<CaptureDevice> devices;
    for (const Camera& camera : cameras_) {
        devices.push_back(camera.device);
    }
    return devices;
}

std::optional<CaptureDevice> GstCameraMonitor::camera(const std::string& uniqueID) const {
    const std::lock_guard lock(mutex_);
    const auto found = std::find_if(cameras_.begin(), cameras_.end(),
                                    [&](const Camera& c) { return c.device.uniqueID == uniqueID; });
    if (found == cameras_.end()) {
        return std::nullopt;
    }
    return found->device;
}

std::optional<CaptureDevice> GstCameraMonitor::defaultCamera() const {
    const std::lock_guard lock(mutex_);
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
