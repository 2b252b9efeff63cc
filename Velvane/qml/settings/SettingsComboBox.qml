import QtQuick
import QtQuick.Controls.Basic
import Velvane

// A pop-up button of the settings window, as wide as its widest option. Its options are maps or
// rows with a value and a name. It shows `selectedIndex`; choosing only reports the wish, and
// the button follows `selectedIndex` again.
ComboBox {
    id: combo

    property int selectedIndex
    signal chosen(int index)

    textRole: "name"
    valueRole: "value"
    implicitContentWidthPolicy: ComboBox.WidestText
    currentIndex: selectedIndex
    font.pixelSize: Style.body
    leftPadding: 10
    rightPadding: 10 + indicator.width
    topPadding: 3
    bottomPadding: 3

    onActivated: index => {
        combo.chosen(index)
        currentIndex = Qt.binding(() => combo.selectedIndex)
    }

    // A text input, so that the button takes the width of its widest option.
    contentItem: TextInput {
        objectName: "comboText"
        text: combo.displayText
        font: combo.font
        color: Style.labelColor
        readOnly: true
        activeFocusOnPress: false
        verticalAlignment: TextInput.AlignVCenter
        horizontalAlignment: TextInput.AlignLeft
    }

    background: Rectangle {
        implicitHeight: 24
        radius: 6
        color: Style.white
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.15)
        opacity: combo.pressed ? 0.6 : 1
    }

    indicator: Text {
        x: combo.mirrored ? combo.padding : combo.width - width - 8
        y: Math.round((combo.height - height) / 2)
        text: "\u25be"
        color: Style.secondaryLabelColor
        font.pixelSize: Style.body
    }
}
