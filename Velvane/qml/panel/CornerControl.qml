import QtQuick
import Velvane

// The round label of the camera's corner buttons: a white symbol on black, brighter when active.
Rectangle {
    id: control

    required property string symbol
    property bool active: false

    implicitWidth: 28
    implicitHeight: 28
    radius: 14
    color: Qt.rgba(0, 0, 0, active ? 0.75 : 0.45)
    border.width: active ? 1 : 0
    border.color: Qt.rgba(1, 1, 1, 0.6)

    SymbolIcon {
        anchors.centerIn: parent
        symbol: control.symbol
        tint: Style.white
        pointSize: 12
    }
}
