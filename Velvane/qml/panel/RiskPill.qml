import QtQuick
import Velvane

// The header's risk level: a dot and the risk text in the risk colour, on that colour at 0.12.
Rectangle {
    id: pill

    required property string riskText
    required property color riskColor

    implicitWidth: content.implicitWidth + 24
    implicitHeight: content.implicitHeight + 14
    radius: height / 2
    color: Qt.rgba(riskColor.r, riskColor.g, riskColor.b, 0.12)

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6

        Rectangle {
            objectName: "riskDot"
            anchors.verticalCenter: parent.verticalCenter
            width: 7
            height: 7
            radius: 3.5
            color: pill.riskColor
        }

        Text {
            objectName: "riskPillText"
            anchors.verticalCenter: parent.verticalCenter
            height: Math.ceil(font.pixelSize * 1.25)
            verticalAlignment: Text.AlignVCenter
            text: pill.riskText
            color: pill.riskColor
            font.pixelSize: Style.callout
        }
    }
}
