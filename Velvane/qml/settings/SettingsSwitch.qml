import QtQuick
import QtQuick.Templates as T
import Velvane

// A form row: a label at the leading edge that wraps when it is long, and a switch at the
// trailing edge. It shows `value`; flipping it only reports the wish, and the switch follows
// `value` again.
T.Switch {
    id: control

    property bool value
    signal changedByUser(bool on)

    readonly property real indicatorRoom: indicator.width + spacing

    implicitWidth: implicitContentWidth + indicatorRoom
    implicitHeight: Math.max(implicitContentHeight, indicator.implicitHeight) + topPadding
                    + bottomPadding
    padding: 0
    topPadding: 4
    bottomPadding: 4
    spacing: 12
    hoverEnabled: false
    checked: value

    onToggled: {
        control.changedByUser(checked)
        checked = Qt.binding(() => control.value)
    }

    indicator: Rectangle {
        objectName: "switchTrack"
        x: control.mirrored ? 0 : control.width - width
        y: Math.round((control.height - height) / 2)
        implicitWidth: 32
        implicitHeight: 18
        width: implicitWidth
        height: implicitHeight
        radius: height / 2
        color: Style.neutralFill
        gradient: control.checked ? (control.mirrored ? Style.primaryGradientRightToLeft
                                                      : Style.primaryGradient) : null
        border.width: control.checked ? 0 : 1
        border.color: Style.separatorColor
        opacity: control.pressed ? 0.6 : 1

        Rectangle {
            readonly property real travel: parent.width - width - 4
            x: 2 + ((control.checked !== control.mirrored) ? travel : 0)
            y: 2
            width: parent.height - 4
            height: width
            radius: width / 2
            color: Style.white
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.12)

            Behavior on x {
                NumberAnimation { duration: 120 }
            }
        }
    }

    contentItem: Text {
        objectName: "switchLabel"
        leftPadding: control.mirrored ? control.indicatorRoom : 0
        rightPadding: control.mirrored ? 0 : control.indicatorRoom
        text: control.text
        color: Style.labelColor
        font.pixelSize: Style.body
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
    }
}
