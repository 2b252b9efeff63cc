import QtQuick
import Velvane

// An application's icon at 22 by 22, or the placeholder symbol when it has none.
Item {
    id: box

    property string source

    implicitWidth: 22
    implicitHeight: 22

    Image {
        objectName: "appIconImage"
        anchors.fill: parent
        visible: box.source !== ""
        source: box.source
        sourceSize.width: 44
        sourceSize.height: 44
        smooth: true
    }

    SymbolIcon {
        objectName: "appIconPlaceholder"
        anchors.centerIn: parent
        visible: box.source === ""
        symbol: "app.dashed"
        tint: Style.secondaryLabelColor
        pointSize: 17
    }
}
