import QtQuick
import QtQuick.Layouts
import Velvane

// The General tab: language, what the panel shows, launch at login and the global shortcut.
Item {
    id: page

    required property SettingsModel settings
    required property ShortcutRecorder shortcutRecorder

    function t(key) { return settings.localized(key, settings.lang) }

    ColumnLayout {
        x: 16
        y: 16
        width: page.width - 32
        spacing: 4

        SettingsPicker {
            objectName: "languagePicker"
            Layout.fillWidth: true
            label: page.t("language")
            options: page.settings.languageOptions
            selectedIndex: page.settings.languageIndex
            onChosen: index => page.settings.languageIndex = index
        }

        FormSeparator {}

        SettingsSwitch {
            objectName: "showScoreSwitch"
            Layout.fillWidth: true
            text: page.t("showScore")
            value: page.settings.showEmbarrassmentScore
            onChangedByUser: on => page.settings.showEmbarrassmentScore = on
        }

        SettingsSwitch {
            objectName: "runTestOnOpenSwitch"
            Layout.fillWidth: true
            text: page.t("runTestOnOpen")
            value: page.settings.runTestShareModeOnOpen
            onChangedByUser: on => page.settings.runTestShareModeOnOpen = on
        }

        SettingsSwitch {
            objectName: "launchAtLoginSwitch"
            Layout.fillWidth: true
            text: page.t("launchAtLogin")
            value: page.settings.launchAtLogin
            onChangedByUser: on => page.settings.launchAtLogin = on
        }

        FormSeparator {}

        RowLayout {
            objectName: "shortcutRow"
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 12

            Text {
                objectName: "shortcutLabel"
                Layout.fillWidth: true
                text: page.t("globalShortcut")
                color: Style.labelColor
                font.pixelSize: Style.body
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }

            ShortcutRecorderField {
                objectName: "shortcutRecorder"
                Layout.alignment: Qt.AlignTop
                recorder: page.shortcutRecorder
            }
        }
    }
}
