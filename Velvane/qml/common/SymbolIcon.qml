import QtQuick
import Velvane

// A named symbol at a text size, tinted.
Item {
    id: icon

    property string symbol
    property color tint: Style.labelColor
    property bool gradientTint: false
    property real pointSize: Style.body

    readonly property int side: Math.round(pointSize * 1.15)
    readonly property alias source: image.source
    readonly property alias status: image.status

    implicitWidth: side
    implicitHeight: side

    Image {
        id: image
        anchors.fill: parent
        sourceSize.width: icon.side * 2
        sourceSize.height: icon.side * 2
        smooth: true
        source: icon.symbol === ""
                ? ""
                : icon.gradientTint ? Style.gradientSymbolSource(icon.symbol, icon.LayoutMirroring.enabled)
                                    : Style.symbolSource(icon.symbol, icon.tint)
        opacity: icon.gradientTint ? 1 : icon.tint.a
        mirror: icon.LayoutMirroring.enabled && Style.flipsInRightToLeft(icon.symbol)
    }
}
