#pragma once

typedef struct _GstDeviceProvider GstDeviceProvider;

namespace velvane::QtRemovedDevices {

// Keeps Qt Multimedia's device list from freeing devices that are still in use.
//
// Qt Multimedia before 6.7 (QGstreamerVideoDevices) watches every device of every provider, keeps
// a reference only to the cameras ("Video/Source"), and yet drops a reference of every device
// that is removed. Each PipeWire stream that ends is such a device, among them the stream of
// every camera run: the device is freed while the removal's message still holds it, and when
// that message is freed GLib unreferences whatever object took the memory meanwhile. That gave
// the "g_object_unref: assertion 'G_IS_OBJECT (object)' failed" criticals and crashes on
// PipeWire's thread when several cameras stopped at once. This gives each such device the one
// reference Qt takes back.
//
// `ownProvider`, whose devices Qt never sees, is left alone; it may be null. Call it once
// GStreamer is initialised and before Qt Multimedia is first used; later calls change nothing.
void balance(GstDeviceProvider* ownProvider);

// Whether Qt Multimedia of `major`.`minor` takes back a reference it never took.
bool qtDropsUnlistedDevices(int major, int minor);

}  // namespace velvane::QtRemovedDevices
