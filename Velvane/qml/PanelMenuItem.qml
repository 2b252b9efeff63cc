import QtQuick
import QtQuick.Controls.Basic

// An item of the panel's menus, laid out in the panel's direction.
MenuItem {
    id: item

    property bool rightToLeft: false
    property bool checkmark: false

    LayoutMirroring.enabled: rightToLeft
    LayoutMirroring.childrenInherit: true
    font.pixelSize: Style.body

    contentItem: Row {
        spacing: 6
        leftPadding: item.checkmark ? 0 : check.width + spacing
        layoutDirection: item.rightToLeft ? Qt.RightToLeft : Qt.LeftToRight

        SymbolIcon {
            id: check
            objectName: "menuCheckmark"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "checkmark"
            visible: item.checkmark
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            font: item.font
            color: Style.labelColor
        }
    }
}
