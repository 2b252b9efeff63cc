import QtQuick
import QtQuick.Layouts
import Velvane

// The first step: the brand, what Velvane does, and the way on.
ColumnLayout {
    id: step

    required property OnboardingViewModel vm
    // The keyboard had the focus on the previous step's button: it goes on to this one's.
    property bool keyboardFocus: false

    spacing: 12

    Item { Layout.fillHeight: true }

    Image {
        objectName: "brandImage"
        visible: status === Image.Ready
        source: step.vm.brandImage
        fillMode: Image.PreserveAspectFit
        sourceSize.width: 400
        sourceSize.height: 104
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: Math.min(200, implicitWidth * Math.min(1, 52 / Math.max(1, implicitHeight)))
        Layout.preferredHeight: Math.min(52, implicitHeight * Math.min(1, 200 / Math.max(1, implicitWidth)))
    }

    WizardTitle {
        objectName: "welcomeTitle"
        text: step.vm.text("wizWelcomeTitle")
        font.pixelSize: Style.title2
    }

    WizardBody {
        objectName: "welcomeBody"
        text: step.vm.text("wizWelcomeBody")
    }

    Item { Layout.fillHeight: true }

    WizardButton {
        objectName: "primaryButton"
        Component.onCompleted: if (step.keyboardFocus) forceActiveFocus(Qt.TabFocusReason)
        Layout.fillWidth: true
        text: step.vm.text("wizWelcomeCTA")
        onClicked: step.vm.advance()
    }
}
