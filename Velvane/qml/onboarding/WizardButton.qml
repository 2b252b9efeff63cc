import QtQuick
import QtQuick.Controls.Basic
import Velvane

// The wizard's call to action: white headline text on the brand gradient across the full width.
// Tab gives it the focus, with a ring; Return, Enter and Space then press it.
AbstractButton {
    id: button

    // Only the keyboard gives it the focus, so the ring never follows a click.
    focusPolicy: Qt.TabFocus
    hoverEnabled: false
    topPadding: 11
    bottomPadding: 11
    leftPadding: 12
    rightPadding: 12
    font.pixelSize: Style.headline
    font.weight: Font.DemiBold
    opacity: pressed ? 0.6 : 1

    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    contentItem: Text {
        objectName: "buttonLabel"
        text: button.text
        font: button.font
        color: Style.white
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
    }

    background: Item {
        PrimaryGradient {
            anchors.fill: parent
            radius: 12
        }

        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            anchors.margins: -3
            radius: 15
            visible: button.visualFocus
            color: "transparent"
            border.width: 3
            border.color: Qt.rgba(Style.accent.r, Style.accent.g, Style.accent.b, 0.5)
        }
    }
}
