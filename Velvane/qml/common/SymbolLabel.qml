import QtQuick
import Velvane

// A label: a symbol followed by a text, both in one colour and text style. Given less width than
// it asks for, the text shrinks down to `minimumScale` of its size and is then cut short.
Item {
    id: label

    property alias text: title.text
    property string symbol
    property color tint: Style.labelColor
    property real pointSize: Style.body
    property int weight: Font.Normal
    property real minimumScale: 1
    // A line box of 1.25 times the text size instead of the font's own, where a label sets the
    // height of its control (a chip, a button, a pill).
    property bool compact: false

    readonly property real iconRoom: symbol !== "" ? icon.width + row.spacing : 0

    // Whole pixels: layouts round a fractional width down, and a text given a hair less than its
    // width is cut short.
    implicitWidth: Math.ceil(iconRoom + title.implicitWidth)
    implicitHeight: row.implicitHeight

    Row {
        id: row
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: Math.round(label.pointSize * 0.4)

        SymbolIcon {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            symbol: label.symbol
            tint: label.tint
            pointSize: label.pointSize
            visible: label.symbol !== ""
        }

        Text {
            id: title
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, label.width - label.iconRoom))
            height: label.compact ? Math.ceil(label.pointSize * 1.25) : implicitHeight
            verticalAlignment: Text.AlignVCenter
            color: label.tint
            font.pixelSize: label.pointSize
            font.weight: label.weight
            maximumLineCount: 1
            fontSizeMode: label.minimumScale < 1 ? Text.HorizontalFit : Text.FixedSize
            minimumPixelSize: Math.floor(label.pointSize * label.minimumScale)
            elide: Text.ElideRight
        }
    }
}
