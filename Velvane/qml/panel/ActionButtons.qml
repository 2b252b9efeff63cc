import QtQuick
import QtQuick.Layouts
import Velvane

// Fix Everything and Restore.
RowLayout {
    id: buttons

    required property ReadinessPanelModel viewModel
    required property ReadinessPanelBase panel

    spacing: 12

    ActionButton {
        objectName: "fixEverythingButton"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        primary: true
        text: buttons.panel.t("fixEverything")
        symbol: "wand.and.stars"
        enabled: buttons.viewModel.score !== 0
        onClicked: buttons.viewModel.fixEverything()
    }

    ActionButton {
        objectName: "restoreButton"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        text: buttons.panel.t("restore")
        symbol: "arrow.uturn.backward"
        enabled: buttons.viewModel.privacyModeActive || buttons.viewModel.desktopHidden
        onClicked: buttons.viewModel.restore()
    }
}
