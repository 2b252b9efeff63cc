import QtQuick
import QtQuick.Controls.Basic
import Velvane

// A button that is only its label.
AbstractButton {
    id: button

    property string symbol: ""
    property color tint: Style.labelColor
    property real pointSize: Style.body

    hoverEnabled: false
    padding: 0
    opacity: pressed ? 0.6 : 1
    Accessible.name: text

    FocusRing {
        control: button
        radius: 4
    }

    contentItem: SymbolLabel {
        text: button.text
        symbol: button.symbol
        tint: button.tint
        pointSize: button.pointSize
    }
}
