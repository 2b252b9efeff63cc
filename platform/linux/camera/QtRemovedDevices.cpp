#include "platform/linux/camera/QtRemovedDevices.h"

#include <QLibraryInfo>
#include <QVersionNumber>
#include <atomic>

#include <gst/gst.h>

namespace velvane::QtRemovedDevices {

namespace {

constexpr const char* kCameraClasses = "Video/Source";

std::atomic<GstDeviceProvider*> privateProvider = nullptr;

// Runs on the provider's thread, as the device is removed and before the removal's message is
// posted, so the reference is there before Qt takes it back.
gboolean referenceRemovedDevice(GSignalInvocationHint*, guint count, const GValue* values,
                                gpointer) {
    if (count < 1) {
        return TRUE;
    }
    auto* device = static_cast<GstDevice*>(g_value_get_object(&values[0]));
    if (device == nullptr || gst_device_has_classes(device, kCameraClasses)) {
        return TRUE;
    }
    GstObject* provider = gst_object_get_parent(GST_OBJECT(device));
    if (provider == nullptr) {
        return TRUE;
    }
    if (provider != GST_OBJECT(privateProvider.load())) {
        gst_object_ref(device);
    }
    gst_object_unref(provider);
    return TRUE;
}

}  // namespace

bool qtDropsUnlistedDevices(int major, int minor) {
    return major == 6 && minor < 7;
}

void balance(GstDeviceProvider* ownProvider) {
    static const bool installed = [ownProvider] {
        const QVersionNumber qt = QLibraryInfo::version();
        if (!qtDropsUnlistedDevices(qt.majorVersion(), qt.minorVersion())) {
            return false;
        }
        privateProvider = ownProvider;
        // The signal exists once the class does; the class is kept for the hook's sake.
        g_type_class_ref(GST_TYPE_DEVICE);
        const guint removed = g_signal_lookup("removed", GST_TYPE_DEVICE);
        g_signal_add_emission_hook(removed, 0, referenceRemovedDevice, nullptr, nullptr);
        return true;
    }();
    (void)installed;
}

}  // namespace velvane::QtRemovedDevices
