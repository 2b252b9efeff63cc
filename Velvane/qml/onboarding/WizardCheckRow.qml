import QtQuick
import QtQuick.Layouts
import Velvane

// One line of the compatibility check: a green tick or a grey minus, the title and, when there
// is one, a detail line below it.
Rectangle {
    id: row

    property string title
    property bool ok
    property string detail

    Layout.fillWidth: true
    implicitHeight: line.implicitHeight + 16
    radius: 8
    color: Qt.rgba(1, 1, 1, 0.7)

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.margins: 8
        spacing: 9

        SymbolIcon {
            objectName: "checkSymbol"
            Layout.alignment: Qt.AlignVCenter
            symbol: row.ok ? "checkmark.circle.fill" : "minus.circle.fill"
            tint: row.ok ? Style.green : Style.secondaryLabelColor
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 1

            Text {
                objectName: "checkTitle"
                Layout.fillWidth: true
                text: row.title
                color: Style.labelColor
                font.pixelSize: Style.subheadline
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
            }

            Text {
                objectName: "checkDetail"
                Layout.fillWidth: true
                visible: row.detail !== ""
                text: row.detail
                color: Style.secondaryLabelColor
                font.pixelSize: Style.caption2
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
            }
        }
    }
}
