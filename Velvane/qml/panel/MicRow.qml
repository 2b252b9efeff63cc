import QtQuick
import QtQuick.Layouts
import Velvane

// The microphone line: it follows the monitor, with the level bar and the echo test's chip.
RowLayout {
    id: row

    required property ReadinessPanelModel viewModel
    required property ReadinessPanelBase panel

    readonly property int status: viewModel.micStatus
    readonly property bool heard: status === MicrophoneCheck.MicStatus.working
                                  || status === MicrophoneCheck.MicStatus.silent
    readonly property bool blocked: status === MicrophoneCheck.MicStatus.noPermission
                                    || status === MicrophoneCheck.MicStatus.noInputDevice
    readonly property color statusColor: heard ? Style.green : blocked ? Style.red : Style.gray
    readonly property int phase: viewModel.echoPhase
    readonly property bool echoRunning: phase === EchoTest.EchoPhase.recording
                                        || phase === EchoTest.EchoPhase.playing

    spacing: 10
    Layout.topMargin: 1
    Layout.bottomMargin: 1

    Item {
        Layout.preferredWidth: 16
        Layout.preferredHeight: statusIcon.height
        SymbolIcon {
            id: statusIcon
            objectName: "statusSymbol"
            anchors.centerIn: parent
            symbol: row.heard ? "checkmark.circle.fill"
                              : row.blocked ? "exclamationmark.circle.fill" : "circle"
            tint: row.statusColor
        }
    }

    Item {
        Layout.preferredWidth: 18
        Layout.preferredHeight: icon.height
        SymbolIcon {
            id: icon
            objectName: "rowSymbol"
            anchors.centerIn: parent
            symbol: "mic"
            tint: row.statusColor
        }
    }

    Text {
        objectName: "title"
        Layout.preferredWidth: 110
        text: row.panel.t("microphone")
        color: Style.labelColor
        font.pixelSize: Style.body
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
    }

    Text {
        objectName: "detail"
        text: row.panel.micDetail
        color: row.heard ? Style.green : row.blocked ? Style.orange : Style.secondaryLabelColor
        font.pixelSize: Style.callout
    }

    LevelBar {
        objectName: "levelBar"
        Layout.leftMargin: 8
        Layout.preferredWidth: 90
        Layout.preferredHeight: 7
        level: row.viewModel.micLevel
    }

    Item { Layout.fillWidth: true }

    ChipButton {
        objectName: "echoChip"
        text: row.panel.t(row.phase === EchoTest.EchoPhase.recording ? "recordingTitle"
                          : row.phase === EchoTest.EchoPhase.playing ? "playingTitle"
                                                                     : "recordTitle")
        enabled: !row.echoRunning
        onClicked: row.viewModel.startEcho()
    }
}
