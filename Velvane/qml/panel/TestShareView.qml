pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Velvane

// "If you shared your screen right now…": the current issues, the score, and the way out.
Item {
    id: sheet

    required property ReadinessPanelModel viewModel
    required property string lang

    signal fixEverything()
    signal done()

    function t(key) { return viewModel.localized(key, lang) }

    objectName: "testShareView"
    implicitWidth: 360
    implicitHeight: column.implicitHeight + 32
    width: 360

    LayoutMirroring.enabled: lang === "ar"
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

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 10

        Text {
            objectName: "testShareTitle"
            Layout.fillWidth: true
            text: sheet.t("ifYouSharedNow")
            color: Style.labelColor
            font.pixelSize: Style.headline
            font.bold: true
            wrapMode: Text.WordWrap
        }

        SymbolLabel {
            objectName: "testShareReady"
            visible: sheet.viewModel.issues.length === 0
            text: sheet.t("youAreReady")
            symbol: "checkmark.seal"
            tint: Style.green
        }

        Repeater {
            model: sheet.viewModel.issues
            delegate: SymbolLabel {
                required property var modelData
                objectName: "issue-" + modelData.id
                text: sheet.t(modelData.key)
                symbol: "exclamationmark.triangle"
                tint: modelData.severity === "danger" ? Style.red : Style.yellow
            }
        }

        Text {
            objectName: "testShareScore"
            text: sheet.viewModel.localizedCount("embarrassmentScoreLine", sheet.viewModel.score, sheet.lang)
            color: Style.labelColor
            font.pixelSize: Style.callout
        }

        RowLayout {
            Layout.fillWidth: true

            Button {
                id: fixButton
                objectName: "testShareFixButton"
                text: sheet.t("fixEverything")
                font.pixelSize: Style.body
                contentItem: Text {
                    text: fixButton.text
                    font: fixButton.font
                    color: Style.white
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                FocusRing {
                    control: fixButton
                }
                background: Rectangle {
                    implicitHeight: 28
                    radius: 6
                    color: Style.accent
                    opacity: fixButton.pressed ? 0.8 : 1
                }
                onClicked: sheet.fixEverything()
            }

            Item { Layout.fillWidth: true }

            Button {
                objectName: "testShareOkButton"
                text: "OK"
                font.pixelSize: Style.body
                onClicked: sheet.done()
            }
        }
    }
}
