import QtQuick
import QtQuick.Layouts
import Velvane

// A step's running text in the callout size: as many centred lines as it needs.
Text {
    Layout.fillWidth: true
    color: Style.secondaryLabelColor
    font.pixelSize: Style.callout
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
}
