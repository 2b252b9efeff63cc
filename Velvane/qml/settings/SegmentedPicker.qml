import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Velvane

// Two segments side by side on the neutral fill; the chosen one is a white raised pill.
Rectangle {
    id: picker

    property alias firstText: first.text
    property alias secondText: second.text
    // The second segment is chosen.
    property bool second: false
    signal chosen(bool second)

    implicitHeight: 24
    radius: 7
    color: Style.neutralFill

    component Segment: AbstractButton {
        id: segment

        property bool chosen: false

        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.margins: 2
        hoverEnabled: false
        padding: 0
        opacity: pressed ? 0.6 : 1

        background: Rectangle {
            radius: 5
            color: segment.chosen ? Style.white : "transparent"
            border.width: segment.chosen ? 1 : 0
            border.color: Qt.rgba(0, 0, 0, 0.08)
        }

        contentItem: Text {
            objectName: "segmentLabel"
            text: segment.text
            color: Style.labelColor
            font.pixelSize: Style.callout
            font.weight: segment.chosen ? Font.DemiBold : Font.Normal
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Segment {
            id: first
            objectName: "runningSegment"
            chosen: !picker.second
            onClicked: if (picker.second) picker.chosen(false)
        }
        Segment {
            id: second
            objectName: "installedSegment"
            chosen: picker.second
            onClicked: if (!picker.second) picker.chosen(true)
        }
    }
}
