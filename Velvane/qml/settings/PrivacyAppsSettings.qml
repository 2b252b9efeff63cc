pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Velvane

// The Apps tab: the running or installed applications, searchable, each switched in or out of
// the private ones; and automatic share detection.
Item {
    id: page

    required property SettingsModel settings
    required property SettingsAppListModel apps

    function t(key) { return settings.localized(key, settings.lang) }

    ColumnLayout {
        x: 16
        y: 16
        width: page.width - 32
        height: page.height - 32
        spacing: 10

        SegmentedPicker {
            objectName: "appsSegments"
            Layout.fillWidth: true
            firstText: page.t("running")
            secondText: page.t("installed")
            second: page.apps.showingInstalled
            onChosen: installed => page.apps.showingInstalled = installed
        }

        Rectangle {
            objectName: "searchField"
            Layout.fillWidth: true
            implicitHeight: search.implicitHeight + 10
            radius: 8
            color: Style.neutralFill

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
                    objectName: "searchText"
                    Layout.fillWidth: true
                    padding: 0
                    background: null
                    placeholderText: page.t("searchApps")
                    placeholderTextColor: Style.secondaryLabelColor
                    color: Style.labelColor
                    font.pixelSize: Style.body
                    horizontalAlignment: Text.AlignLeft
                    text: page.apps.query
                    onTextEdited: page.apps.query = text
                }

                PlainButton {
                    objectName: "clearSearchButton"
                    visible: page.apps.query !== ""
                    symbol: "xmark.circle.fill"
                    tint: Style.secondaryLabelColor
                    onClicked: page.apps.query = ""
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 8
            color: Style.white
            border.width: 1
            border.color: Style.separatorColor

            ListView {
                id: list
                objectName: "appList"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: page.apps
                ScrollBar.vertical: ScrollBar {}

                delegate: SettingsSwitch {
                    required property int index
                    required property string bundleID
                    required property string name
                    required property bool selected

                    objectName: "appRow"
                    width: ListView.view.width
                    leftPadding: 10
                    rightPadding: 10
                    text: name
                    value: selected
                    onChangedByUser: page.apps.toggle(index)
                }
            }
        }

        SettingsSwitch {
            objectName: "autoDetectSwitch"
            Layout.fillWidth: true
            text: page.t("autoDetect")
            value: page.settings.autoDetectEnabled
            onChangedByUser: on => page.settings.autoDetectEnabled = on
        }

        RowLayout {
            objectName: "autoDetectRestartWarning"
            visible: page.settings.autoDetectEnabled
            Layout.fillWidth: true
            spacing: 4

            SymbolIcon {
                Layout.alignment: Qt.AlignTop
                symbol: "exclamationmark.triangle.fill"
                tint: Style.orange
                pointSize: Style.caption
            }

            Text {
                objectName: "autoDetectRestartText"
                Layout.fillWidth: true
                text: page.t("autoDetectRestart")
                color: Style.orange
                font.pixelSize: Style.caption
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
        }

        Text {
            objectName: "autoDetectNote"
            Layout.fillWidth: true
            text: page.t("autoDetectNote")
            color: Style.secondaryLabelColor
            font.pixelSize: Style.caption
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }
    }
}
