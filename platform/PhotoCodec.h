#pragma once

namespace velvane {

// The encodings a photo output can deliver a photo in.
enum class PhotoCodec { jpeg, png, webp, tiff };

}  // namespace velvane
