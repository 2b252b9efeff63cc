import QtQuick
import QtQuick.Layouts
import Velvane

// The Embarrassment Score with its risk level.
Card {
    id: card

    required property ReadinessPanelModel viewModel
    required property ReadinessPanelBase panel

    RowLayout {
        anchors.fill: parent
        spacing: 12

        SymbolIcon {
            objectName: "scoreShield"
            symbol: "shield.lefthalf.filled"
            tint: card.panel.riskColor
            pointSize: 26
        }

        ColumnLayout {
            spacing: 2
            Layout.alignment: Qt.AlignVCenter

            Text {
                text: card.panel.t("screenShareRisk")
                color: Style.secondaryLabelColor
                font.pixelSize: Style.caption
            }

            RowLayout {
                spacing: 6

                Text {
                    objectName: "scoreValue"
                    Layout.alignment: Qt.AlignBaseline
                    text: String(card.viewModel.score)
                    color: card.panel.riskColor
                    font.pixelSize: 30
                    font.bold: true
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 34
                }

                Text {
                    Layout.alignment: Qt.AlignBaseline
                    text: "/ 100"
                    color: Style.secondaryLabelColor
                    font.pixelSize: Style.body
                }

                Rectangle {
                    objectName: "scoreRiskCapsule"
                    Layout.alignment: Qt.AlignBaseline
                    implicitWidth: riskLabel.implicitWidth + 16
                    implicitHeight: riskLabel.implicitHeight + 6
                    baselineOffset: riskLabel.y + riskLabel.baselineOffset
                    radius: height / 2
                    color: Qt.rgba(card.panel.riskColor.r, card.panel.riskColor.g,
                                   card.panel.riskColor.b, 0.15)

                    Text {
                        id: riskLabel
                        objectName: "scoreRiskText"
                        x: 8
                        y: 3
                        text: card.panel.riskText
                        color: card.panel.riskColor
                        font.pixelSize: Style.caption
                    }
                }
            }

            Text {
                objectName: "scoreVerdict"
                text: card.panel.t(card.viewModel.issues.length === 0 ? "youAreReady"
                                                                      : "sharingExposes")
                color: Style.secondaryLabelColor
                font.pixelSize: Style.caption2
                Layout.fillWidth: true
                elide: Text.ElideRight
            }
        }

        Item { Layout.fillWidth: true }
    }
}
