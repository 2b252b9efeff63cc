#pragma once

#include "platform/CaptureDevice.h"

namespace velvane {

// A camera opened as the input of a capture session. Sessions tell inputs apart by object,
// not by value.
struct CaptureDeviceInput {
    CaptureDevice device = {};
};

}  // namespace velvane
