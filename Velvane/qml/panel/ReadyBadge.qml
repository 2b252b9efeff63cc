import QtQuick
import Velvane

// "You're ready." over the camera picture.
Rectangle {
    id: badge

    required property string text

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: Qt.rgba(0, 0, 0, 0.45)

    SymbolLabel {
        id: label
        anchors.centerIn: parent
        text: badge.text
        symbol: "checkmark.seal.fill"
        tint: Style.green
        pointSize: Style.caption
    }
}
