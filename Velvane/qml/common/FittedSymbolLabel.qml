import QtQuick
import Velvane

// A symbol label centred in the room it is given and never wider than that room; it asks for
// the label's own size.
Item {
    property alias text: label.text
    property alias symbol: label.symbol
    property alias tint: label.tint
    property alias pointSize: label.pointSize
    property alias weight: label.weight
    property alias compact: label.compact
    property alias minimumScale: label.minimumScale

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    SymbolLabel {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width)
    }
}
