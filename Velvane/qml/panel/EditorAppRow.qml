import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Velvane

// A line of the private-apps editor: a current application with Remove, or an installed one
// with Add. Either button adds or removes it through the view model.
RowLayout {
    id: row

    required property string bundleID
    required property string name
    required property string iconSource
    required property ReadinessPanelBase panel
    // A current private application, or an entry of the catalog.
    property bool current: false

    function toggle() { panel.viewModel.toggleTargetApp(bundleID, name) }

    spacing: 10
    Layout.topMargin: 4
    Layout.bottomMargin: 4
    Layout.rightMargin: 10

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

    PlainButton {
        objectName: "removeButton"
        visible: row.current
        text: row.panel.t("remove")
        symbol: "minus.circle"
        tint: Style.red
        pointSize: Style.caption
        onClicked: row.toggle()
    }

    AbstractButton {
        id: addButton
        objectName: "addButton"
        visible: !row.current
        hoverEnabled: false
        padding: 0
        opacity: pressed ? 0.6 : 1
        text: row.panel.t("add")
        Accessible.name: text
        FocusRing {
            control: addButton
            radius: 4
        }
        contentItem: GradientLabel {
            text: addButton.text
            symbol: "plus"
            pointSize: Style.caption
        }
        onClicked: row.toggle()
    }
}
