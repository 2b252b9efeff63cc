import QtQuick
import QtQuick.Controls.Basic

// The card style (velvaneCard): padded 11, white at 0.92, rounded 18, outlined in black at 0.08.
Pane {
    padding: 11
    background: Rectangle {
        radius: 18
        color: Qt.rgba(1, 1, 1, 0.92)
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.08)
    }
}
