import QtQuick
import QtQuick.Layouts
import Velvane

// The last step: what was set up, and the button that finishes the wizard.
ColumnLayout {
    id: step

    required property OnboardingViewModel vm
    // The keyboard had the focus on the previous step's button: it goes on to this one's.
    property bool keyboardFocus: false

    spacing: 10

    Item { Layout.fillHeight: true }

    WizardTitle {
        objectName: "summaryTitle"
        text: step.vm.text("wizSummaryTitle") + " \u2713"
        font.pixelSize: Style.title2
    }

    ColumnLayout {
        objectName: "summaryRows"
        Layout.fillWidth: true
        spacing: 6

        WizardSummaryRow {
            objectName: "summaryDesktop"
            text: step.vm.countText("wizSummaryDesktop", step.vm.desktopFileCount)
        }

        WizardSummaryRow {
            objectName: "summaryMic"
            text: step.vm.text("wizSummaryMic")
        }

        WizardSummaryRow {
            objectName: "summaryCam"
            text: step.vm.text("wizSummaryCam")
        }
    }

    Item { Layout.fillHeight: true }

    WizardButton {
        objectName: "primaryButton"
        Component.onCompleted: if (step.keyboardFocus) forceActiveFocus(Qt.TabFocusReason)
        Layout.fillWidth: true
        text: step.vm.text("wizSummaryStart")
        onClicked: step.vm.finish()
    }
}
