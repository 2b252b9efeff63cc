pragma ComponentBehavior: Bound

import QtQuick
import Velvane

// The microphone level as eight bars on black: green, then yellow, then orange, lit up to the
// level. A bar's height is a share of the whole view's height, so the loudest bars reach past
// the padding to the top edge.
Item {
    id: meter

    property real level: 0

    clip: true

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.85)
    }

    Row {
        id: bars
        anchors.fill: parent
        anchors.margins: 14
        spacing: 4

        Repeater {
            model: 8

            delegate: Rectangle {
                required property int index
                readonly property real level: meter.level
                readonly property real room: bars.height
                readonly property real viewHeight: meter.height
                readonly property real barWidth: (bars.width - bars.spacing * 7) / 8
                // The share is worked out in single precision, as the level is.
                readonly property real share: Math.min(
                    Math.fround(Math.fround(Math.fround(index * Math.fround(0.1)) + Math.fround(0.4))
                                * Math.fround(level)), 1)

                objectName: "levelBar" + index
                width: barWidth
                height: Math.max(8, viewHeight * share)
                y: room - height
                radius: 3
                color: index < 3 ? Style.green : index < 6 ? Style.yellow : Style.orange
                opacity: index / 8 < level ? 1 : 0.18
            }
        }
    }
}
