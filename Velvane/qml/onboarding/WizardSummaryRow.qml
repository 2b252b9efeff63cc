import QtQuick
import QtQuick.Layouts
import Velvane

// One line of the summary: a green tick and the text.
Rectangle {
    id: row

    property string text

    Layout.fillWidth: true
    implicitHeight: line.implicitHeight + 16
    radius: 8
    color: Qt.rgba(1, 1, 1, 0.7)

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        SymbolIcon {
            objectName: "summarySymbol"
            Layout.alignment: Qt.AlignVCenter
            symbol: "checkmark.circle.fill"
            tint: Style.green
        }

        Text {
            objectName: "summaryText"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: row.text
            color: Style.labelColor
            font.pixelSize: Style.subheadline
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WordWrap
        }
    }
}
