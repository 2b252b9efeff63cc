#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <optional>

namespace velvane::BrandImage {

// Where the application's own resources keep the brand images.
inline constexpr const char* resourceFolder = ":/velvane";
// The image provider that hands the views the pictures of the application's own brand images.
inline constexpr const char* providerId = "velvanebrand";
// The height the panel's header draws the logo at (24 points on a screen of double density).
inline constexpr int headerPictureHeight = 48;

// The named brand image in `folder`: its SVG file when that can be drawn, else its PNG file when
// that can be read; nothing otherwise. For the application's own resources it is the address of
// its picture at the provider, drawn for the header as it is looked up.
std::optional<QUrl> source(const QString& name, const QString& folder = resourceFolder);

// The named image of the application's resources drawn `height` pixels high, its aspect kept;
// null when neither its SVG nor its PNG file can be drawn. Each size is drawn once.
QImage picture(const QString& name, int height);

}  // namespace velvane::BrandImage
