import QtQuick
import QtQuick.Layouts
import Velvane

// A private application in the card's list, with its visibility: red while it is on screen,
// green while privacy mode keeps it hidden.
RowLayout {
    id: row

    required property string name
    required property string iconSource
    // "visible", "hidden" or "notRunning".
    required property string visibility
    required property ReadinessPanelBase panel
    // The windows cannot be reached, so nothing is known of the application's visibility and
    // nothing is said of it.
    property bool visibilityUnknown: false

    spacing: 10

    AppIcon {
        source: row.iconSource
    }

    Text {
        objectName: "appName"
        Layout.fillWidth: true
        text: row.name
        color: Style.labelColor
        font.pixelSize: Style.body
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    SymbolLabel {
        objectName: "visibilityMark"
        visible: !row.visibilityUnknown && row.visibility !== "notRunning"
        text: row.panel.t(row.visibility === "visible" ? "visible" : "hidden")
        symbol: "circle.fill"
        tint: row.visibility === "visible" ? Style.red : Style.green
        pointSize: Style.caption
    }

    Text {
        objectName: "notRunningMark"
        visible: !row.visibilityUnknown && row.visibility === "notRunning"
        text: row.panel.t("notRunning")
        color: Style.secondaryLabelColor
        font.pixelSize: Style.caption
    }
}
