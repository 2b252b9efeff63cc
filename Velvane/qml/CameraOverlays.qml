import QtQuick
import QtQuick.Controls.Basic
import Velvane

// What lies over the live picture and over a photo: the mirror button (top trailing), the camera
// menu (bottom trailing) and the ready badge (bottom leading).
Item {
    id: overlays

    required property ReadinessPanelModel viewModel
    required property ReadinessPanelBase panel

    AbstractButton {
        objectName: "mirrorButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        hoverEnabled: false
        padding: 0
        contentItem: CornerControl {
            objectName: "mirrorControl"
            symbol: "arrow.left.and.right.righttriangle.left.righttriangle.right"
            active: overlays.viewModel.mirrored
        }
        onClicked: overlays.viewModel.toggleMirror()
    }

    AbstractButton {
        id: cameraMenuButton
        objectName: "cameraMenuButton"
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 8
        hoverEnabled: false
        padding: 0
        contentItem: CornerControl {
            symbol: "arrow.triangle.2.circlepath.camera"
        }
        onClicked: {
            overlays.viewModel.reloadCameras()
            cameraMenu.open()
        }

        Menu {
            id: cameraMenu
            objectName: "cameraMenu"
            y: -height - 4
            x: overlays.viewModel.rightToLeft ? 0 : cameraMenuButton.width - width

            Repeater {
                model: overlays.viewModel.cameras
                delegate: PanelMenuItem {
                    required property var modelData
                    // Qt 6.4's linter misses that a delegate sees this view's ids.
                    // qmllint disable unqualified
                    readonly property ReadinessPanelModel viewModel: overlays.viewModel
                    // qmllint enable unqualified
                    objectName: "cameraItem-" + modelData.id
                    rightToLeft: viewModel.rightToLeft
                    text: modelData.name
                    checkmark: modelData.id === viewModel.activeDeviceID
                    onTriggered: viewModel.selectCamera(modelData.id)
                }
            }
        }
    }

    ReadyBadge {
        objectName: "readyBadge"
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.margins: 8
        text: overlays.panel.t("youAreReady")
    }
}
