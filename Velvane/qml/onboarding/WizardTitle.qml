import QtQuick
import QtQuick.Layouts
import Velvane

// A step's bold title, centred; a title too long for one line wraps.
Text {
    Layout.alignment: Qt.AlignHCenter
    Layout.maximumWidth: parent ? parent.width : implicitWidth
    color: Style.labelColor
    font.weight: Font.Bold
    font.pixelSize: Style.title3
    horizontalAlignment: Text.AlignLeft
    wrapMode: Text.WordWrap
}
