import QtQuick
import QtQuick.Templates as T
import Velvane

// The mark of the keyboard focus: a ring just outside the item it is declared in, shown while
// `control` has the focus from the keyboard (or while `shown` says so, for a field that is not a
// control).
Rectangle {
    property T.Control control: null
    property bool shown: control !== null && control.visualFocus

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -3
    z: 1
    radius: 8
    color: "transparent"
    border.width: 2
    border.color: Style.accent
    visible: shown
}
