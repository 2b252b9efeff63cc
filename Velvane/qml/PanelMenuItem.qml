import QtQuick
import QtQuick.Controls.Basic

// An item of the panel's menus, laid out in the panel's direction, with room for a check mark.
MenuItem {
    id: item

    property bool rightToLeft: false
    property bool checkmark: false

    LayoutMirroring.enabled: rightToLeft
    LayoutMirroring.childrenInherit: true
    font.pixelSize: Style.body

    contentItem: Item {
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
                opacity: item.checkmark ? 1 : 0
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: item.text
                font: item.font
                color: Style.labelColor
            }
        }
    }
}
