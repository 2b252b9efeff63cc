import QtQuick
import Velvane

// A label whose symbol and text are drawn in velvanePrimaryGradient.
Row {
    id: label

    property string text
    property string symbol
    property real pointSize: Style.caption

    spacing: Math.round(pointSize * 0.4)

    SymbolIcon {
        anchors.verticalCenter: parent.verticalCenter
        symbol: label.symbol
        gradientTint: true
        pointSize: label.pointSize
    }

    GradientText {
        objectName: "gradientText"
        anchors.verticalCenter: parent.verticalCenter
        width: implicitWidth
        height: implicitHeight
        text: label.text
        font.pixelSize: label.pointSize
        leadingColor: Style.primaryGradientStart
        trailingColor: Style.primaryGradientEnd
        rightToLeft: label.LayoutMirroring.enabled
    }
}
