import QtQuick
import QtQuick.Templates as T

// The mark of the keyboard focus: a ring just outside the control it is declared in, shown while
// that control has the focus from the keyboard.
Rectangle {
    required property T.Control control

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -3
    z: 1
    radius: 8
    color: "transparent"
    border.width: 2
    border.color: Style.accent
    visible: control.visualFocus
}
