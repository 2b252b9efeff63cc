#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace velvane::BrandImage {

// Where the application's own resources keep the brand images.
inline constexpr const char* resourceFolder = ":/velvane";

// The named brand image in `folder`: its SVG file when that can be drawn, else its PNG file when
// that can be read; nothing otherwise.
std::optional<QUrl> source(const QString& name, const QString& folder = resourceFolder);

}  // namespace velvane::BrandImage
