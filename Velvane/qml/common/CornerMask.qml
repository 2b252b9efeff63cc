import QtQuick
import Velvane

// Covers the four corners outside a rounded rectangle with the panel's backdrop, for content that
// is drawn square (a live picture, a photo): a ring whose inner edge is that rounded rectangle.
// It reaches `reach` points past the item, less than the space between the panel's parts.
Rectangle {
    property real cornerRadius: 18
    readonly property real reach: 8

    anchors.margins: -reach
    radius: cornerRadius + reach
    color: "transparent"
    border.width: reach
    border.color: Style.panelBackdrop
}
