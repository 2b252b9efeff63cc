import QtQuick
import QtQuick.Layouts
import Velvane

// The line between two rows of a grouped form.
Rectangle {
    Layout.fillWidth: true
    implicitHeight: 1
    color: Style.separatorColor
}
