import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velvane

// The compatibility check: a spinner while it runs, then either the failure, which ends the
// wizard here, or the three checks and the way on.
ColumnLayout {
    id: step

    required property OnboardingViewModel vm
    // The keyboard had the focus on the previous step's button: it goes on to this one's.
    property bool keyboardFocus: false

    readonly property bool known: vm.compatibilityKnown
    readonly property bool supported: known && vm.osSupported
    readonly property bool onScreen: Window.window !== null && Window.window.visible

    function joined(names) {
        let text = ""
        for (let i = 0; i < names.length; ++i) {
            text += (i > 0 ? " \u00b7 " : "") + names[i]
        }
        return text
    }

    spacing: 12


    // The system is looked at once the step is on screen, on the turn after it is drawn, so the
    // spinner shows until then.
    Timer {
        interval: 0
        running: step.onScreen && !step.known
        onTriggered: step.vm.compatibilityAppeared()
    }

    Item { Layout.fillHeight: true }

    BusyIndicator {
        objectName: "compatibilityBusy"
        visible: !step.known
        running: visible
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 32
        Layout.preferredHeight: 32
    }

    SymbolIcon {
        objectName: "compatibilityWarning"
        visible: step.known && !step.supported
        Layout.alignment: Qt.AlignHCenter
        symbol: "exclamationmark.triangle.fill"
        tint: Style.orange
        pointSize: Style.largeTitle
    }

    WizardBody {
        objectName: "compatibilityFailure"
        visible: step.known && !step.supported
        text: step.vm.text("wizCompatOSFail")
        color: Style.labelColor
    }

    WizardTitle {
        objectName: "compatibilityTitle"
        visible: step.supported
        text: step.vm.text("wizCompatTitle") + " \u2728"
    }

    ColumnLayout {
        objectName: "compatibilityChecks"
        visible: step.supported
        Layout.fillWidth: true
        spacing: 7

        WizardCheckRow {
            objectName: "checkOS"
            title: step.vm.text("wizCompatCheckOS")
            ok: step.vm.osSupported
        }

        WizardCheckRow {
            objectName: "checkCamMic"
            title: step.vm.text("wizCompatCheckCamMic")
            ok: step.vm.hasCamera || step.vm.hasMicrophone
        }

        WizardCheckRow {
            objectName: "checkApps"
            title: step.vm.text("wizCompatCheckApps")
            ok: step.vm.videoAppNames.length > 0
            detail: step.joined(step.vm.videoAppNames)
        }
    }

    WizardBody {
        objectName: "compatibilityBelong"
        visible: step.supported
        text: step.vm.text("wizCompatBelong")
        color: Style.green
        font.weight: Font.Bold
    }

    Item { Layout.fillHeight: true }

    WizardButton {
        objectName: "primaryButton"
        visible: step.supported
        Layout.fillWidth: true
        text: step.vm.text("wizCompatContinue")
        onClicked: step.vm.advance()
        onVisibleChanged: if (visible && step.keyboardFocus) forceActiveFocus(Qt.TabFocusReason)
    }
}
