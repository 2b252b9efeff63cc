import QtQuick
import Velvane

// The label of a menu item: room for a check mark, then the text, from the leading edge; it asks
// for the size of both.
Item {
    id: label

    property string text
    property font font
    property bool checkmark: false

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        SymbolIcon {
            objectName: "menuCheckmark"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "checkmark"
            opacity: label.checkmark ? 1 : 0
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: label.text
            font: label.font
            color: Style.labelColor
        }
    }
}
