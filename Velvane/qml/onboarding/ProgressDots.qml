pragma ComponentBehavior: Bound

import QtQuick
import Velvane

// One capsule a step: the current one wide and in the brand gradient, the others small and grey.
Row {
    id: dots

    property int index: 0
    property int total: 0

    spacing: 6

    Repeater {
        model: dots.total

        delegate: Item {
            id: dot

            required property int index
            readonly property bool current: index === dots.index

            objectName: "progressDot" + index
            width: current ? 20 : 7
            height: 7

            PrimaryGradient {
                anchors.fill: parent
                radius: height / 2
                visible: dot.current
            }

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                visible: !dot.current
                color: Style.gray
                opacity: 0.3
            }
        }
    }
}
