import QtQuick
import Velvane

// The recorder of a global shortcut: a field showing the combination, which a click turns into a
// prompt that takes the next key press. Below it, why the last combination was refused.
Column {
    id: recorderField

    required property ShortcutRecorder recorder

    LayoutMirroring.enabled: recorder.rightToLeft
    LayoutMirroring.childrenInherit: true
    spacing: 4

    Rectangle {
        id: field
        objectName: "shortcutField"
        anchors.left: parent.left

        width: 180
        height: 24
        radius: 6
        color: recorderField.recorder.recording ? Style.white : Style.neutralFill
        border.width: recorderField.recorder.recording ? 2 : 1
        border.color: recorderField.recorder.recording ? Style.accent : Style.separatorColor
        activeFocusOnTab: true

        Accessible.role: Accessible.Button
        Accessible.name: shortcutText.text

        Text {
            id: shortcutText
            objectName: "shortcutText"
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            font.pixelSize: Style.callout
            color: recorderField.recorder.recording ? Style.secondaryLabelColor : Style.labelColor
            text: recorderField.recorder.recording ? recorderField.recorder.prompt
                                                   : recorderField.recorder.displayText
        }

        TapHandler {
            onTapped: {
                field.forceActiveFocus(Qt.MouseFocusReason)
                recorderField.recorder.startRecording()
            }
        }

        // While recording every key goes to the recorder, Tab and Escape included.
        Keys.onPressed: event => {
            if (recorderField.recorder.handleKey(event.key, event.modifiers)) {
                event.accepted = true
            } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Return
                       || event.key === Qt.Key_Enter) {
                recorderField.recorder.startRecording()
                event.accepted = true
            }
        }

        Connections {
            target: recorderField.recorder
            function onRecordingChanged() {
                if (recorderField.recorder.recording) {
                    field.forceActiveFocus()
                }
            }
        }

        onActiveFocusChanged: {
            if (!activeFocus) {
                recorderField.recorder.cancelRecording()
            }
        }
    }

    Text {
        id: messageText
        objectName: "shortcutMessage"
        anchors.left: parent.left
        visible: text !== ""
        width: Math.min(Math.ceil(implicitWidth), 280)
        wrapMode: Text.Wrap
        // Room for the glyphs that reach past their advance, as Arabic ones at the line's start do.
        leftPadding: 2
        rightPadding: 2
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: Style.caption
        color: Style.orange
        text: recorderField.recorder.message
    }
}
