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
        id: mirrorButton
        objectName: "mirrorButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        hoverEnabled: false
        padding: 0
        Accessible.name: overlays.panel.t("mirrorPicture")
        FocusRing {
            control: mirrorButton
            radius: height / 2
        }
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
        Accessible.name: overlays.panel.t("chooseCamera")
        contentItem: CornerControl {
            symbol: "arrow.triangle.2.circlepath.camera"
        }
        onClicked: {
            overlays.viewModel.reloadCameras()
            cameraMenuLoader.active = true
        }

        FocusRing {
            control: cameraMenuButton
            radius: height / 2
        }

        // Made when first opened.
        Loader {
            id: cameraMenuLoader
            active: false
            sourceComponent: cameraMenuComponent
        }
    }

    // The menu opens as it is made and is let go when it closes.
    Component {
        id: cameraMenuComponent

        // A Loader's component cannot be Bound on Qt 6.4, so the linter cannot tell that it and its
        // delegates see this view's ids.
        // qmllint disable unqualified
        Menu {
            objectName: "cameraMenu"
            parent: cameraMenuButton
            y: -height - 4
            x: overlays.viewModel.rightToLeft ? 0 : cameraMenuButton.width - width
            Component.onCompleted: open()
            onClosed: cameraMenuLoader.active = false

            Repeater {
                model: overlays.viewModel.cameras
                delegate: PanelMenuItem {
                    required property var modelData
                    readonly property ReadinessPanelModel viewModel: overlays.viewModel
                    objectName: "cameraItem-" + modelData.id
                    rightToLeft: viewModel.rightToLeft
                    text: modelData.name
                    checkmark: modelData.id === viewModel.activeDeviceID
                    onTriggered: viewModel.selectCamera(modelData.id)
                }
            }
        }
        // qmllint enable unqualified
    }

    ReadyBadge {
        objectName: "readyBadge"
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.margins: 8
        text: overlays.panel.t("youAreReady")
    }
}
