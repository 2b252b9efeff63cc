pragma ComponentBehavior: Bound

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

    // One list of the current applications, then the installed ones that can be added, with a
    // divider between the two parts when both have rows. Rows are made only for what is on
    // screen, however long the catalog.
    ListView {
        id: editorList
        objectName: "editorScroll"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        model: editor.viewModel.editorApps

        readonly property int currentCount: editor.viewModel.privateApps.count
        readonly property bool hasBothParts: currentCount > 0
                                             && editor.viewModel.availableApps.count > 0

        delegate: ColumnLayout {
            id: line

            required property int index
            required property string bundleID
            required property string name
            required property string iconSource
            readonly property bool current: index < editorList.currentCount
            readonly property bool firstOffered: editorList.hasBothParts
                                                 && index === editorList.currentCount

            width: ListView.view.width
            spacing: 0

            Rectangle {
                objectName: line.firstOffered ? "editorDivider" : ""
                visible: line.firstOffered
                Layout.fillWidth: true
                Layout.topMargin: 4
                Layout.bottomMargin: 4
                implicitHeight: 1
                color: Style.separatorColor
            }

            EditorAppRow {
                objectName: (line.current ? "currentApp-" : "catalogApp-") + line.bundleID
                Layout.fillWidth: true
                bundleID: line.bundleID
                name: line.name
                iconSource: line.iconSource
                panel: editor.panel
                current: line.current
            }
        }
    }
}
