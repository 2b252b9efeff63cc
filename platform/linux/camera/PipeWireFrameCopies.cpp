#include "platform/linux/camera/PipeWireFrameCopies.h"

#include <gst/gst.h>

namespace velvane::PipeWireFrameCopies {

namespace {

constexpr const char* kPipeWireSource = "pipewiresrc";

bool isPipeWireSource(GstElement* element) {
    GstElementFactory* factory = gst_element_get_factory(element);
    return factory != nullptr && g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)),
                                           kPipeWireSource) == 0;
}

// Runs for every element added to any bin, before the bin goes on; a camera source is added
// to Qt's camera bin before it starts.
gboolean copyFramesOfAddedSource(GSignalInvocationHint*, guint count, const GValue* values,
                                 gpointer) {
    if (count < 2) {
        return TRUE;
    }
    auto* element = static_cast<GstElement*>(g_value_get_object(&values[1]));
    if (element != nullptr && isPipeWireSource(element)) {
        g_object_set(element, "always-copy", TRUE, nullptr);
    }
    return TRUE;
}

}  // namespace

void install() {
    static const bool installed = [] {
        gst_init(nullptr, nullptr);
        const guint elementAdded = g_signal_lookup("element-added", GST_TYPE_BIN);
        g_signal_add_emission_hook(elementAdded, 0, copyFramesOfAddedSource, nullptr, nullptr);
        return true;
    }();
    (void)installed;
}

}  // namespace velvane::PipeWireFrameCopies
