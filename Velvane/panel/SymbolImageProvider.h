#pragma once

#include <QQuickImageProvider>
#include <QString>
#include <optional>

namespace velvane {

// Draws the views' named symbols from the bundled icon set, tinted. An image's id is the symbol's
// name, a slash and the tint: six hexadecimal digits (rrggbb), or "gradient" or "gradient-rtl"
// for the brand gradient running from the leading to the trailing edge. Each symbol is drawn once
// for each tint and size, and every provider hands out that picture.
class SymbolImageProvider : public QQuickImageProvider {
  public:
    static constexpr const char* providerId = "velvanesymbol";

    SymbolImageProvider();

    // The resource file that draws the symbol; none for a name the icon set does not cover.
    static std::optional<QString> resourceFor(const QString& symbol);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace velvane
