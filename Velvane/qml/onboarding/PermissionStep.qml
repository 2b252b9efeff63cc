import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velvane

// One permission step (the Desktop folder, the microphone or the camera): a live preview of what
// access gives, what it is for, and the way on once it is answered.
ColumnLayout {
    id: step

    required property OnboardingViewModel vm
    // The keyboard had the focus on the previous step's button: it goes on to this one's.
    property bool keyboardFocus: false

    readonly property string kind: vm.permissionKind
    readonly property bool granted: vm.permissionGranted
    readonly property bool denied: vm.permissionDenied

    function keyFor(desktopKey, micKey, cameraKey) {
        return kind === "microphone" ? micKey : kind === "camera" ? cameraKey : desktopKey
    }

    spacing: 12

    Item { Layout.fillHeight: true }

    // The box is as large as the room allows, at 16:9.
    Item {
        id: previewRoom
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: width * 9 / 16
        Layout.maximumHeight: width * 9 / 16

        Item {
            id: preview
            objectName: "previewBox"
            anchors.centerIn: parent
            width: Math.min(previewRoom.width, previewRoom.height * 16 / 9)
            height: width * 9 / 16
            clip: true

            DesktopIllustration {
                objectName: "desktopIllustration"
                anchors.fill: parent
                visible: step.kind === "desktop"
                cleared: step.granted
                wallpaper: step.vm.wallpaper
            }

            PreviewPlaceholder {
                objectName: "micPlaceholder"
                anchors.fill: parent
                visible: step.kind === "microphone" && !step.granted
                symbol: "mic.fill"
            }

            AudioLevelBar {
                objectName: "audioLevelBar"
                anchors.fill: parent
                visible: step.kind === "microphone" && step.granted
                level: step.vm.micLevel
            }

            PreviewPlaceholder {
                objectName: "cameraPlaceholder"
                anchors.fill: parent
                visible: step.kind === "camera" && !step.granted
                symbol: "camera.fill"
            }

            CameraPreviewView {
                objectName: "cameraPreview"
                anchors.fill: parent
                visible: step.kind === "camera" && step.granted
                session: visible ? step.vm.cameraSession : null
                mirrored: true
            }
        }

        CornerMask {
            anchors.fill: preview
            cornerRadius: 12
        }
    }

    WizardTitle {
        objectName: "permissionTitle"
        text: step.vm.text(step.keyFor("wizPermDesktopTitle", "wizPermMicTitle", "wizPermCamTitle"))
    }

    WizardBody {
        objectName: "permissionText"
        text: step.granted ? step.vm.text(step.keyFor("wizValidDesktop", "wizValidMic", "wizValidCam"))
                           : step.vm.text(step.keyFor("wizPermDesktopBody", "wizPermMicBody", "wizPermCamBody"))
        color: step.granted ? Style.green : Style.secondaryLabelColor
    }

    Button {
        objectName: "openSettingsButton"
        visible: step.denied
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: step.width
        text: step.vm.text("wizPermOpenSettings")
        font.pixelSize: Style.caption
        topPadding: 3
        bottomPadding: 3
        leftPadding: 10
        rightPadding: 10
        focusPolicy: Qt.TabFocus
        onClicked: step.vm.openPrivacySettings()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
    }

    Text {
        objectName: "deniedHint"
        visible: step.denied
        Layout.fillWidth: true
        text: step.vm.text("wizPermDeniedHint")
        color: Style.orange
        font.pixelSize: Style.caption2
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    Item { Layout.fillHeight: true }

    WizardButton {
        objectName: "primaryButton"
        Component.onCompleted: if (step.keyboardFocus) forceActiveFocus(Qt.TabFocusReason)
        Layout.fillWidth: true
        text: step.vm.text(step.granted || step.denied ? "wizPermContinue" : "wizPermAllow")
        onClicked: step.granted || step.denied ? step.vm.advance() : step.vm.requestCurrentPermission()
    }
}
