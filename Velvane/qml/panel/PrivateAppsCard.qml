import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Velvane

// privateAppsPanel: the private applications with their visibility now, one chip to hide or
// restore them all, and the editor that adds and removes them.
Card {
    id: card

    required property ReadinessPanelModel viewModel
    required property ReadinessPanelBase panel

    readonly property int visibleCount: viewModel.visiblePrivateAppCount
    // Windows out of reach may be on screen: never "ready" then.
    readonly property bool ready: visibleCount < 1 && !viewModel.privateWindowsUnreachable
    readonly property bool editing: panel.editingApps

    onEditingChanged: if (editing) editorLoader.active = true

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Text {
            text: card.panel.t("privateApps")
            color: Style.labelColor
            font.pixelSize: Style.headline
            font.bold: true
        }

        SymbolLabel {
            objectName: "privateAppsStatus"
            text: card.viewModel.privateWindowsUnreachable
                  ? card.panel.t("privateAppsUnreachable")
                  : card.visibleCount < 1 ? card.panel.t("youAreReady")
                                          : card.panel.countText("privateAppsVisible", card.visibleCount)
            symbol: card.ready ? "checkmark.seal.fill" : "exclamationmark.triangle.fill"
            tint: card.ready ? Style.green : Style.orange
            pointSize: Style.caption
        }

        // Made when first opened.
        Loader {
            id: editorLoader
            visible: card.editing
            active: false
            Layout.fillWidth: true
            Layout.fillHeight: true
            // A Loader's component cannot be Bound on Qt 6.4, so the linter cannot tell that it
            // sees this view's ids.
            // qmllint disable unqualified
            sourceComponent: AppEditor {
                objectName: "appEditor"
                viewModel: card.viewModel
                panel: card.panel
            }
            // qmllint enable unqualified
        }

        // Rows are made only for what is on screen, however many private applications there are.
        ListView {
            objectName: "privateAppsList"
            visible: !card.editing && card.viewModel.privateApps.count > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            topMargin: 4
            bottomMargin: 4
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            model: card.viewModel.privateApps
            delegate: AppRow {
                required property string bundleID
                objectName: "privateApp-" + bundleID
                width: ListView.view.width
                // The editor's Loader keeps this file from being Bound on Qt 6.4, so the linter
                // cannot tell that a delegate sees this view's ids.
                panel: card.panel // qmllint disable unqualified
                visibilityUnknown: card.viewModel.privateWindowsUnreachable // qmllint disable unqualified
            }
        }

        ColumnLayout {
            objectName: "privateAppsHint"
            visible: !card.editing && card.viewModel.privateApps.count === 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Text {
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                text: card.panel.t("addPrivateAppsHint")
                color: Style.secondaryLabelColor
                font.pixelSize: Style.caption
                wrapMode: Text.WordWrap
            }

            Item {
                Layout.fillHeight: true
                Layout.minimumHeight: 6
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Style.separatorColor
        }

        RowLayout {
            objectName: "privateAppsFooter"
            Layout.fillWidth: true

            PlainButton {
                objectName: "editAppsButton"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                Layout.maximumWidth: implicitWidth
                visible: !card.editing
                text: card.panel.t("editApps")
                symbol: "pencil"
                onClicked: card.panel.startEditingApps()
            }

            PlainButton {
                objectName: "editorBackButton"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                Layout.maximumWidth: implicitWidth
                visible: card.editing
                text: card.panel.t("cancel")
                symbol: "chevron.left"
                onClicked: card.panel.endEditingApps()
            }

            Item { Layout.fillWidth: true }

            ChipButton {
                objectName: "privateAppsChip"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                Layout.maximumWidth: implicitWidth
                visible: !card.editing
                text: card.panel.t(card.viewModel.privacyModeActive ? "restore" : "hidePrivateApps")
                symbol: card.viewModel.privacyModeActive ? "eye" : "eye.slash"
                onClicked: card.viewModel.privacyModeActive ? card.viewModel.restore()
                                                            : card.viewModel.hidePrivateApps()
            }

            AbstractButton {
                id: saveButton
                objectName: "editorSaveButton"
                visible: card.editing
                text: card.panel.t("saveFile")
                Accessible.name: text
                hoverEnabled: false
                leftPadding: 16
                rightPadding: 16
                topPadding: 6
                bottomPadding: 6
                opacity: pressed ? 0.8 : 1
                FocusRing {
                    control: saveButton
                    radius: height / 2
                }
                contentItem: Text {
                    text: saveButton.text
                    color: Style.white
                    font.pixelSize: Style.subheadline
                    font.weight: Font.DemiBold
                }
                background: PrimaryGradient {
                    radius: height / 2
                }
                onClicked: card.panel.endEditingApps()
            }
        }
    }
}
