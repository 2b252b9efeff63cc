import QtQuick
import Velvane

// The microphone level: a faint capsule, filled from the leading edge with green, yellow and
// orange as far as the level reaches, never less than 3 points.
Item {
    id: bar

    property real level: 0

    implicitWidth: 90
    implicitHeight: 7

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.5 * 0.15)
    }

    Rectangle {
        objectName: "levelFill"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: Math.max(3, bar.width * bar.level)
        radius: height / 2
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: bar.LayoutMirroring.enabled ? Style.orange : Style.green }
            GradientStop { position: 0.5; color: Style.yellow }
            GradientStop { position: 1; color: bar.LayoutMirroring.enabled ? Style.green : Style.orange }
        }
    }
}
