import QtQuick
import QtQuick.Controls.Basic
import Velvane

// A tab of the settings window: its symbol above its name; the chosen tab is tinted with the
// brand gradient on the neutral fill.
TabButton {
    id: tab

    property string symbol

    width: implicitWidth
    padding: 6
    leftPadding: 10
    rightPadding: 10
    hoverEnabled: false

    contentItem: Column {
        spacing: 3

        SymbolIcon {
            objectName: "tabSymbol"
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: tab.symbol
            pointSize: 18
            gradientTint: tab.checked
            tint: Style.secondaryLabelColor
        }

        Text {
            objectName: "tabLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: tab.text
            color: tab.checked ? Style.labelColor : Style.secondaryLabelColor
            font.pixelSize: Style.subheadline
            font.weight: tab.checked ? Font.DemiBold : Font.Normal
        }
    }

    background: Rectangle {
        radius: 6
        color: tab.checked ? Style.neutralFill : "transparent"
        opacity: tab.pressed ? 0.6 : 1
    }
}
