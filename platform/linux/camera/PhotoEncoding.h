#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

#include "platform/PhotoCodec.h"

namespace velvane::PhotoEncoding {

// What a photo is encoded as when its settings name no codec.
constexpr PhotoCodec defaultCodec = PhotoCodec::jpeg;

// The name Qt's image writers know the codec by ("jpeg", "png", ...).
QByteArray formatName(PhotoCodec codec);
// The picture encoded in the codec; none when it cannot be encoded.
std::optional<QByteArray> encode(const QImage& picture, PhotoCodec codec);

}  // namespace velvane::PhotoEncoding
