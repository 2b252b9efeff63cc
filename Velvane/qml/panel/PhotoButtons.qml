import QtQuick
import QtQuick.Layouts
import Velvane

// Back, Copy and Save under the photo review.
RowLayout {
    id: buttons

    required property ReadinessPanelModel viewModel
    required property ReadinessPanelBase panel

    spacing: 12

    ActionButton {
        objectName: "photoBackButton"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        text: buttons.panel.t("cancel")
        symbol: "chevron.backward"
        minimumScale: 0.8
        onClicked: buttons.viewModel.discardPhoto()
    }

    ActionButton {
        objectName: "photoCopyButton"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        primary: true
        text: buttons.panel.t("copyClip")
        symbol: "doc.on.clipboard"
        minimumScale: 0.8
        onClicked: buttons.viewModel.copyPhoto()
    }

    ActionButton {
        objectName: "photoSaveButton"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        primary: true
        text: buttons.panel.t("saveFile")
        symbol: "square.and.arrow.down"
        minimumScale: 0.8
        onClicked: buttons.viewModel.savePhoto()
    }
}
