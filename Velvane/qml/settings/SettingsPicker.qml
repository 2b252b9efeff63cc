import QtQuick
import QtQuick.Layouts
import Velvane

// A form row: a label at the leading edge that wraps when it is long, and a pop-up button at the
// trailing edge.
RowLayout {
    id: row

    property alias label: title.text
    property alias options: combo.model
    property alias selectedIndex: combo.selectedIndex
    readonly property alias button: combo
    signal chosen(int index)

    spacing: 12

    Text {
        id: title
        objectName: "pickerLabel"
        Layout.fillWidth: true
        color: Style.labelColor
        font.pixelSize: Style.body
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }

    SettingsComboBox {
        id: combo
        objectName: row.objectName + "Button"
        // As wide as its widest option; a camera's name longer than that is cut short.
        Layout.minimumWidth: Math.min(implicitWidth, 240)
        Layout.maximumWidth: 240
        onChosen: index => row.chosen(index)
    }
}
