import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Velvane

// editAppsList: the search field over the current private applications and the installed ones
// that can be added. The query filters only the installed ones.
ColumnLayout {
    id: editor

    required property ReadinessPanelModel viewModel
    required property ReadinessPanelBase panel

    spacing: 6

    Rectangle {
        objectName: "searchField"
        Layout.fillWidth: true
        implicitHeight: search.implicitHeight + 10
        radius: 8
        color: Style.neutralFill

        FocusRing {
            shown: queryField.activeFocus
            radius: 11
        }

        RowLayout {
            id: search
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            anchors.topMargin: 5
            anchors.bottomMargin: 5
            spacing: 6

            SymbolIcon {
                symbol: "magnifyingglass"
                tint: Style.secondaryLabelColor
            }

            TextField {
                id: queryField
                objectName: "searchText"
                Layout.fillWidth: true
                padding: 0
                background: null
                placeholderText: editor.panel.t("searchApps")
                placeholderTextColor: Style.secondaryLabelColor
                color: Style.labelColor
                font.pixelSize: Style.body
                text: editor.panel.appQuery
                onTextEdited: editor.panel.appQuery = text
            }

            AbstractButton {
                id: clearSearchButton
                objectName: "clearSearchButton"
                visible: editor.panel.appQuery !== ""
                hoverEnabled: false
                padding: 0
                Accessible.name: editor.panel.t("clearSearch")
                FocusRing {
                    control: clearSearchButton
                    radius: height / 2
                }
                contentItem: SymbolIcon {
                    symbol: "xmark.circle.fill"
                    tint: Style.secondaryLabelColor
                }
                onClicked: editor.panel.appQuery = ""
            }
        }
    }

    ScrollView {
        objectName: "editorScroll"
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: parent.width
            spacing: 0

            Repeater {
                model: editor.viewModel.privateApps
                delegate: EditorAppRow {
                    objectName: "currentApp-" + bundleID
                    Layout.fillWidth: true
                    // Qt 6.4's linter misses that a delegate sees this view's ids.
                    panel: editor.panel // qmllint disable unqualified
                    current: true
                }
            }

            Rectangle {
                objectName: "editorDivider"
                visible: editor.viewModel.privateApps.count > 0
                         && editor.viewModel.availableApps.count > 0
                Layout.fillWidth: true
                Layout.topMargin: 4
                Layout.bottomMargin: 4
                implicitHeight: 1
                color: Style.separatorColor
            }

            Repeater {
                model: editor.viewModel.availableApps
                delegate: EditorAppRow {
                    objectName: "catalogApp-" + bundleID
                    Layout.fillWidth: true
                    // Qt 6.4's linter misses that a delegate sees this view's ids.
                    panel: editor.panel // qmllint disable unqualified
                }
            }
        }
    }
}
