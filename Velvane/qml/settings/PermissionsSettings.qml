import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Velvane

// The Permissions tab: the camera, microphone and notification checks, as a grouped form.
Item {
    id: page

    required property SettingsModel settings
    required property CameraOptionListModel cameraOptions

    function t(key) { return settings.localized(key, settings.lang) }

    // The cameras are those available when the tab is built.
    Component.onCompleted: cameraOptions.reload()

    ScrollView {
        id: scroll
        objectName: "permissionsScroll"
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        ColumnLayout {
            x: 16
            width: scroll.availableWidth - 32
            spacing: 14

            Item {
                implicitHeight: 2
            }

            SettingsSection {
                objectName: "cameraSection"
                Layout.fillWidth: true
                header: page.t("camera")
                footer: page.t("cameraNote")

                SettingsSwitch {
                    objectName: "showCameraPreviewSwitch"
                    Layout.fillWidth: true
                    text: page.t("showCameraPreview")
                    value: page.settings.showCameraPreview
                    onChangedByUser: on => page.settings.showCameraPreview = on
                }
                FormSeparator {}
                SettingsPicker {
                    objectName: "cameraPicker"
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    Layout.bottomMargin: 4
                    label: page.t("camera")
                    options: page.cameraOptions
                    selectedIndex: page.cameraOptions.currentIndex
                    onChosen: index => page.cameraOptions.choose(index)
                }
            }

            SettingsSection {
                objectName: "microphoneSection"
                Layout.fillWidth: true
                header: page.t("microphone")
                footer: page.t("micNote")

                SettingsSwitch {
                    objectName: "showMicCheckSwitch"
                    Layout.fillWidth: true
                    text: page.t("showMicCheck")
                    value: page.settings.showMicrophoneCheck
                    onChangedByUser: on => page.settings.showMicrophoneCheck = on
                }
                FormSeparator {}
                SettingsPicker {
                    objectName: "micTestModePicker"
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    Layout.bottomMargin: 4
                    label: page.t("micTestMode")
                    options: page.settings.microphoneTestModeOptions
                    selectedIndex: page.settings.microphoneTestModeIndex
                    onChosen: index => page.settings.microphoneTestModeIndex = index
                }
            }

            SettingsSection {
                objectName: "notificationsSection"
                Layout.fillWidth: true
                header: page.t("notifications")
                footer: page.t("notifNote")

                SettingsSwitch {
                    objectName: "checkNotificationsSwitch"
                    Layout.fillWidth: true
                    text: page.t("checkNotifications")
                    value: page.settings.checkNotifications
                    onChangedByUser: on => page.settings.checkNotifications = on
                }
                FormSeparator {}
                SettingsSwitch {
                    objectName: "notifHandledSwitch"
                    Layout.fillWidth: true
                    text: page.t("notifHandled")
                    value: page.settings.notificationsMarkedHandled
                    onChangedByUser: on => page.settings.notificationsMarkedHandled = on
                }
                FormSeparator {}
                PlainButton {
                    objectName: "openFocusSettingsButton"
                    Layout.topMargin: 6
                    Layout.bottomMargin: 6
                    text: page.t("openFocusSettings")
                    tint: Style.accent
                    onClicked: page.settings.openFocusSettings()
                }
            }

            Item {
                implicitHeight: 4
            }
        }
    }
}
