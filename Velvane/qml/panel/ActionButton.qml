import QtQuick
import QtQuick.Controls.Basic
import Velvane

// A large button of the panel: a label in the headline style on the brand gradient (primary) or
// on neutralFill, rounded 12. A disabled one ignores clicks and is drawn at 0.4.
AbstractButton {
    id: button

    property string symbol
    property bool primary: false
    // The text shrinks down to this share of its size when short of room.
    property real minimumScale: 1

    hoverEnabled: false
    topPadding: 8
    bottomPadding: 8
    leftPadding: 10
    rightPadding: 10
    opacity: enabled ? (pressed ? 0.8 : 1) : 0.4
    Accessible.name: text

    contentItem: FittedSymbolLabel {
        text: button.text
        symbol: button.symbol
        tint: button.primary ? Style.white : Style.labelColor
        pointSize: Style.headline
        weight: Font.Bold
        compact: true
        minimumScale: button.minimumScale
    }

    FocusRing {
        control: button
        radius: 15
    }

    background: Item {
        PrimaryGradient {
            anchors.fill: parent
            visible: button.primary
            radius: 12
        }
        Rectangle {
            anchors.fill: parent
            visible: !button.primary
            radius: 12
            color: Style.neutralFill
        }
    }
}
