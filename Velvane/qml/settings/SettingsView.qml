import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Velvane

// The settings window's content, 440 by 430: the General, Apps and Permissions tabs. The whole
// layout runs right to left in Arabic.
Rectangle {
    id: root

    required property SettingsModel settings
    required property SettingsAppListModel apps
    required property CameraOptionListModel cameraOptions
    required property ShortcutRecorder shortcutRecorder

    objectName: "settingsView"
    implicitWidth: 440
    implicitHeight: 430
    color: Style.panelBackdrop

    LayoutMirroring.enabled: settings.rightToLeft
    LayoutMirroring.childrenInherit: true

    palette.window: Style.paletteWindow
    palette.windowText: Style.labelColor
    palette.base: Style.paletteBase
    palette.alternateBase: Style.paletteWindow
    palette.text: Style.labelColor
    palette.button: Style.paletteWindow
    palette.buttonText: Style.labelColor
    palette.brightText: Style.white
    palette.light: Style.paletteLight
    palette.midlight: Style.paletteMidlight
    palette.mid: Style.paletteMid
    palette.dark: Style.paletteDark
    palette.shadow: Style.paletteShadow
    palette.highlight: Style.accent
    palette.highlightedText: Style.white
    palette.placeholderText: Style.secondaryLabelColor

    function t(key) { return settings.localized(key, settings.lang) }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: tabs.implicitHeight + 12
            color: Style.white

            TabBar {
                id: tabs
                objectName: "settingsTabs"
                anchors.centerIn: parent
                spacing: 4
                background: null

                SettingsTabButton {
                    objectName: "tabGeneral"
                    text: root.t("tabGeneral")
                    symbol: "gearshape"
                }
                SettingsTabButton {
                    objectName: "tabApps"
                    text: root.t("tabApps")
                    symbol: "eye.slash"
                }
                SettingsTabButton {
                    objectName: "tabPermissions"
                    text: root.t("tabPermissions")
                    symbol: "lock.shield"
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Style.separatorColor
            }
        }

        StackLayout {
            objectName: "settingsPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            GeneralSettings {
                objectName: "generalSettings"
                settings: root.settings
                shortcutRecorder: root.shortcutRecorder
            }
            PrivacyAppsSettings {
                objectName: "privacyAppsSettings"
                settings: root.settings
                apps: root.apps
            }
            PermissionsSettings {
                objectName: "permissionsSettings"
                settings: root.settings
                cameraOptions: root.cameraOptions
            }
        }
    }
}
