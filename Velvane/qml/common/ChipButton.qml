import QtQuick
import QtQuick.Controls.Basic
import Velvane

// ChipButtonStyle: callout text, padded 12 by 6 on neutralFill, rounded 10, at 0.6 while pressed.
Button {
    id: chip

    property string symbol: ""

    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    hoverEnabled: false
    font.pixelSize: Style.callout
    opacity: pressed ? 0.6 : 1
    Accessible.name: text

    contentItem: SymbolLabel {
        text: chip.text
        symbol: chip.symbol
        pointSize: Style.callout
        compact: true
        tint: chip.enabled ? Style.labelColor : Style.secondaryLabelColor
    }

    FocusRing {
        control: chip
        radius: 13
    }

    background: Rectangle {
        radius: 10
        color: Style.neutralFill
    }
}
