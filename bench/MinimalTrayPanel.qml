import QtQuick

// The minimal tray program's panel: a line of text on white, hidden by Escape.
Rectangle {
    color: "white"
    focus: true
    Keys.onEscapePressed: Window.window.visible = false

    Text {
        anchors.centerIn: parent
        text: "A minimal Qt Quick tray program"
        font.pixelSize: 24
        color: "#202124"
    }
}
