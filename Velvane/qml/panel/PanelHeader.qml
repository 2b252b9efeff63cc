import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Velvane

// The brand, the risk pill and the menu.
RowLayout {
    id: header

    required property ReadinessPanelModel viewModel
    required property ReadinessPanelBase panel

    spacing: 10

    Image {
        id: brand
        objectName: "brandImage"
        Layout.preferredHeight: 24
        Layout.preferredWidth: implicitHeight > 0 ? implicitWidth * 24 / implicitHeight : 0
        visible: String(header.viewModel.brandImage) !== "" && status === Image.Ready
        source: header.viewModel.brandImage
        sourceSize.height: 48
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        antialiasing: true
    }

    Text {
        objectName: "brandText"
        visible: !brand.visible
        text: "Velvane"
        color: Style.labelColor
        font.pixelSize: Style.title2
        font.bold: true
    }

    Item { Layout.fillWidth: true }

    RiskPill {
        objectName: "riskPill"
        riskText: header.panel.riskText
        riskColor: header.panel.riskColor
    }

    AbstractButton {
        id: menuButton
        objectName: "headerMenuButton"
        hoverEnabled: false
        padding: 0
        Accessible.name: header.panel.t("moreOptions")
        contentItem: SymbolIcon {
            symbol: "ellipsis.circle"
            pointSize: Style.title3
        }
        onClicked: menuLoader.active = true

        FocusRing {
            control: menuButton
            radius: height / 2
        }

        // Made when first opened.
        Loader {
            id: menuLoader
            active: false
            sourceComponent: menuComponent
        }
    }

    // The menu opens as it is made and is let go when it closes.
    Component {
        id: menuComponent

        // A Loader's component cannot be Bound on Qt 6.4, so the linter cannot tell that it sees
        // this view's ids.
        // qmllint disable unqualified
        Menu {
            objectName: "headerMenu"
            parent: menuButton
            Component.onCompleted: open()
            onClosed: menuLoader.active = false
            y: menuButton.height
            x: header.viewModel.rightToLeft ? 0 : menuButton.width - width

            PanelMenuItem {
                objectName: "testShareModeItem"
                rightToLeft: header.viewModel.rightToLeft
                text: header.panel.t("testShareMode")
                onTriggered: header.panel.showingTestShare = true
            }
            MenuSeparator {}
            PanelMenuItem {
                objectName: "settingsItem"
                rightToLeft: header.viewModel.rightToLeft
                text: header.panel.t("settings")
                onTriggered: header.viewModel.openSettings()
            }
            PanelMenuItem {
                objectName: "quitItem"
                rightToLeft: header.viewModel.rightToLeft
                text: header.panel.t("quit")
                onTriggered: header.viewModel.quit()
            }
        }
        // qmllint enable unqualified
    }
}
