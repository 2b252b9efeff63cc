import QtQuick
import QtQuick.Controls.Basic
import Velvane

// An item of the panel's menus, laid out in the panel's direction, with room for a check mark.
MenuItem {
    id: item

    property bool rightToLeft: false
    property bool checkmark: false

    LayoutMirroring.enabled: rightToLeft
    LayoutMirroring.childrenInherit: true
    font.pixelSize: Style.body

    contentItem: MenuItemLabel {
        text: item.text
        font: item.font
        checkmark: item.checkmark
    }
}
