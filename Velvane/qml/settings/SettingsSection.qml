import QtQuick
import QtQuick.Layouts
import Velvane

// A section of a grouped form: a header, its rows in a white rounded box with separators
// between them, and a footer.
ColumnLayout {
    id: section

    property alias header: headerText.text
    property alias footer: footerText.text
    default property alias rows: box.data

    spacing: 5

    Text {
        id: headerText
        objectName: section.objectName + "Header"
        Layout.fillWidth: true
        Layout.leftMargin: 2
        color: Style.labelColor
        font.pixelSize: Style.headline
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: box.implicitHeight + 8
        radius: 8
        color: Style.white
        border.width: 1
        border.color: Style.separatorColor

        ColumnLayout {
            id: box
            x: 12
            y: 4
            width: parent.width - 24
            spacing: 0
        }
    }

    Text {
        id: footerText
        objectName: section.objectName + "Footer"
        Layout.fillWidth: true
        Layout.leftMargin: 2
        Layout.rightMargin: 2
        color: Style.secondaryLabelColor
        font.pixelSize: Style.caption
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }
}
