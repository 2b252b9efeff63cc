import QtQuick
import QtQuick.Layouts
import Velvane

// One line of the readiness list: status symbol, row symbol, title, detail and, when the row
// offers one, its chip.
RowLayout {
    id: row

    property string statusSymbol
    property color statusColor
    property string symbol
    property string title
    property string detail
    property color detailColor
    property string actionText: ""

    signal action()

    spacing: 10
    Layout.topMargin: 1
    Layout.bottomMargin: 1

    Item {
        Layout.preferredWidth: 16
        Layout.preferredHeight: statusIcon.height
        SymbolIcon {
            id: statusIcon
            objectName: "statusSymbol"
            anchors.centerIn: parent
            symbol: row.statusSymbol
            tint: row.statusColor
        }
    }

    Item {
        Layout.preferredWidth: 18
        Layout.preferredHeight: icon.height
        SymbolIcon {
            id: icon
            objectName: "rowSymbol"
            anchors.centerIn: parent
            symbol: row.symbol
            tint: row.statusColor
        }
    }

    Text {
        objectName: "title"
        Layout.preferredWidth: 110
        text: row.title
        color: Style.labelColor
        font.pixelSize: Style.body
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
    }

    Text {
        objectName: "detail"
        text: row.detail
        color: row.detailColor
        font.pixelSize: Style.callout
    }

    Item { Layout.fillWidth: true }

    ChipButton {
        objectName: "chip"
        visible: row.actionText !== ""
        text: row.actionText
        onClicked: row.action()
    }
}
