import QtQuick
import Velvane

// What the preview box shows before access is given: the device's symbol on a faint grey.
Rectangle {
    property alias symbol: icon.symbol

    color: Qt.rgba(0, 0, 0, 0.06)

    SymbolIcon {
        id: icon
        objectName: "placeholderSymbol"
        anchors.centerIn: parent
        pointSize: 38
        tint: Style.secondaryLabelColor
    }
}
