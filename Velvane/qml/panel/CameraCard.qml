import QtQuick
import QtQuick.Controls.Basic
import Velvane

// The camera: the live picture when the camera is in use, otherwise what keeps it from it.
Item {
    id: card

    required property ReadinessPanelModel viewModel
    required property ReadinessPanelBase panel

    readonly property int status: viewModel.cameraStatus

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Qt.rgba(0, 0, 0, 0.9)
    }

    Item {
        objectName: "livePreview"
        anchors.fill: parent
        visible: card.status === CameraCheck.CameraStatus.available
        clip: true

        CameraPreviewView {
            objectName: "cameraPreview"
            anchors.fill: parent
            session: card.viewModel.cameraSession
            mirrored: card.viewModel.mirrored
        }

        CornerMask {
            anchors.fill: parent
        }

        CameraOverlays {
            anchors.fill: parent
            viewModel: card.viewModel
            panel: card.panel
        }
    }

    Column {
        objectName: "noPermissionPlaceholder"
        anchors.centerIn: parent
        width: parent.width - 24
        visible: card.status === CameraCheck.CameraStatus.noPermission
        spacing: 8

        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "video.slash"
            tint: Qt.rgba(1, 1, 1, 0.6)
            pointSize: 30
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: card.panel.t("cameraNeedsAccess")
            color: Style.white
            font.pixelSize: Style.callout
        }

        Button {
            id: settingsButton
            objectName: "openSystemSettingsButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: card.panel.t("openSystemSettings")
            Accessible.name: text
            font.pixelSize: Style.body
            onClicked: card.viewModel.openCameraPrivacySettings()

            FocusRing {
                control: settingsButton
                radius: 6
            }
        }
    }

    Text {
        objectName: "noCameraFoundPlaceholder"
        anchors.centerIn: parent
        visible: card.status === CameraCheck.CameraStatus.noCameraFound
        text: card.panel.t("noCameraFound")
        color: Qt.rgba(1, 1, 1, 0.7)
        font.pixelSize: Style.body
    }

    Column {
        objectName: "unavailablePlaceholder"
        anchors.centerIn: parent
        visible: card.status === CameraCheck.CameraStatus.unavailable
        spacing: 6

        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "video"
            tint: Qt.rgba(1, 1, 1, 0.5)
            pointSize: 34
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: card.panel.t("cameraPreview")
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: Style.body
        }
    }
}
