import QtQuick
import QtQuick.Layouts
import Velvane

// readinessCheck: camera, microphone, notifications, desktop and private apps.
Card {
    id: card

    required property ReadinessPanelModel viewModel
    required property ReadinessPanelBase panel

    function statusSymbol(status) {
        switch (status) {
        case "ok": return "checkmark.circle.fill"
        case "warning":
        case "danger": return "exclamationmark.circle.fill"
        default: return "circle"
        }
    }

    function statusColor(status) {
        switch (status) {
        case "ok": return Style.green
        case "warning": return Style.orange
        case "danger": return Style.red
        default: return Style.gray
        }
    }

    function detailColor(status) {
        switch (status) {
        case "ok": return Style.green
        case "warning":
        case "danger": return Style.orange
        default: return Style.secondaryLabelColor
        }
    }

    // The detail of a row whose texts for ok and otherwise are given; unknown is "not checked".
    function detail(status, okKey, otherKey) {
        if (status === "unknown")
            return panel.t("notCheckedYet")
        return panel.t(status === "ok" ? okKey : otherKey)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        Text {
            Layout.preferredHeight: Math.ceil(font.pixelSize * 1.25)
            verticalAlignment: Text.AlignVCenter
            text: card.panel.t("readinessCheck")
            color: Style.labelColor
            font.pixelSize: Style.headline
            font.bold: true
        }

        CheckRow {
            objectName: "cameraRow"
            Layout.fillWidth: true
            readonly property string status: card.viewModel.cameraReadiness
            statusSymbol: card.statusSymbol(status)
            statusColor: card.statusColor(status)
            detailColor: card.detailColor(status)
            symbol: "video"
            title: card.panel.t("camera")
            detail: card.detail(status, "looksGood", "attentionNeeded")
            actionText: status === "ok" ? card.panel.t("takePhoto") : ""
            onAction: card.viewModel.takePhoto()
        }

        MicRow {
            objectName: "microphoneRow"
            Layout.fillWidth: true
            viewModel: card.viewModel
            panel: card.panel
        }

        CheckRow {
            objectName: "notificationsRow"
            Layout.fillWidth: true
            readonly property string status: card.viewModel.notificationsReadiness
            statusSymbol: card.statusSymbol(status)
            statusColor: card.statusColor(status)
            detailColor: card.detailColor(status)
            symbol: "bell"
            title: card.panel.t("notifications")
            detail: card.detail(status, "notifHandled", "notificationsMayAppear")
            actionText: card.panel.t("openFocus")
            onAction: card.viewModel.openFocusSettings()
        }

        CheckRow {
            objectName: "desktopRow"
            Layout.fillWidth: true
            readonly property string status: card.viewModel.desktopReadiness
            statusSymbol: card.statusSymbol(status)
            statusColor: card.statusColor(status)
            detailColor: card.detailColor(status)
            symbol: "folder"
            title: card.panel.t("desktop")
            detail: card.viewModel.desktopHidden
                    ? card.panel.t("desktopHidden")
                    : card.panel.countText("filesOnDesktop", card.viewModel.desktopFileCount)
            actionText: card.panel.t(card.viewModel.desktopHidden ? "showDesktop" : "hideDesktop")
            onAction: card.viewModel.toggleDesktop()
        }

        CheckRow {
            objectName: "privateAppsRow"
            Layout.fillWidth: true
            readonly property string status: card.viewModel.privateAppsReadiness
            statusSymbol: card.statusSymbol(status)
            statusColor: card.statusColor(status)
            detailColor: card.detailColor(status)
            symbol: "lock"
            title: card.panel.t("privateApps")
            detail: card.viewModel.privateWindowsUnreachable
                    ? card.panel.t("privateAppsUnreachable")
                    : card.viewModel.visiblePrivateAppCount < 1
                      ? card.panel.t("youAreReady")
                      : card.panel.countText("privateAppsVisible", card.viewModel.visiblePrivateAppCount)
            actionText: card.panel.t(card.viewModel.privacyModeActive ? "restore" : "hideApps")
            onAction: card.viewModel.privacyModeActive ? card.viewModel.restore()
                                                       : card.viewModel.hidePrivateApps()
        }
    }
}
