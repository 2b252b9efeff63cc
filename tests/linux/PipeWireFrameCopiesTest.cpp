#include <gst/gst.h>
#include <gtest/gtest.h>

#include "platform/linux/camera/PipeWireFrameCopies.h"

namespace velvane {
namespace {

// Qt Multimedia makes its camera sources itself; they are caught as they join a bin.
TEST(PipeWireFrameCopiesTest, APipeWireSourceAddedToABinHandsOutCopies) {
    PipeWireFrameCopies::install();
    GstElement* source = gst_element_factory_make("pipewiresrc", nullptr);
    if (source == nullptr) {
        GTEST_SKIP() << "gstreamer1.0-pipewire is not installed";
    }
    gboolean copies = TRUE;
    g_object_get(source, "always-copy", &copies, nullptr);
    EXPECT_FALSE(copies) << "copies before it joins a bin";

    GstElement* bin = gst_bin_new("camerabin");
    gst_bin_add(GST_BIN(bin), source);
    g_object_get(source, "always-copy", &copies, nullptr);
    EXPECT_TRUE(copies);
    gst_object_unref(bin);
}

}  // namespace
}  // namespace velvane
