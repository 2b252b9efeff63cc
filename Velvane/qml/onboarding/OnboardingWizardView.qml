import QtQuick
import QtQuick.Layouts
import Velvane

// The onboarding wizard's window content, 420 by 460: the progress dots above the current step.
// The window moves when its background is dragged.
Item {
    id: root

    required property OnboardingViewModel vm

    objectName: "onboardingWizardView"
    width: 420
    height: 460
    implicitWidth: 420
    implicitHeight: 460

    LayoutMirroring.enabled: vm.rightToLeft
    LayoutMirroring.childrenInherit: true

    palette.window: Style.paletteWindow
    palette.windowText: Style.labelColor
    palette.base: Style.paletteBase
    palette.text: Style.labelColor
    palette.button: Style.paletteWindow
    palette.buttonText: Style.labelColor
    palette.light: Style.paletteLight
    palette.midlight: Style.paletteMidlight
    palette.mid: Style.paletteMid
    palette.dark: Style.paletteDark
    palette.shadow: Style.paletteShadow
    palette.highlight: Style.accent
    palette.highlightedText: Style.white

    function stepView(step) {
        switch (step) {
        case "compatibility": return "CompatibilityStep.qml"
        case "permission": return "PermissionStep.qml"
        case "summary": return "SummaryStep.qml"
        default: return "WelcomeStep.qml"
        }
    }

    VisualEffectBackground {
        anchors.fill: parent

        DragHandler {
            target: null
            onActiveChanged: if (active && root.Window.window) root.Window.window.startSystemMove()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 14

        ProgressDots {
            objectName: "progressDots"
            Layout.alignment: Qt.AlignHCenter
            index: root.vm.progressIndex
            total: root.vm.progressTotal
        }

        Loader {
            id: stepView
            objectName: "stepView"
            Layout.fillWidth: true
            Layout.fillHeight: true

            // A new step, or a permission step of another kind, is a fresh view.
            readonly property string identity: root.vm.step + "/" + root.vm.permissionKind

            function rebuild() {
                const focused = root.Window.activeFocusItem
                const keyboardFocus = focused !== null && focused.objectName === "primaryButton"
                setSource("")
                setSource(root.stepView(root.vm.step), { "vm": root.vm, "keyboardFocus": keyboardFocus })
            }

            onIdentityChanged: rebuild()
            Component.onCompleted: rebuild()
        }
    }
}
