import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Velvane

// The readiness panel of the popover, as wide as its view model says. It shows the view model's state and hands every
// intention to it.
ReadinessPanelBase {
    id: panel

    readonly property bool reviewingPhoto: viewModel.hasPhoto
    readonly property bool onScreen: Window.window !== null && Window.window.visible

    objectName: "meetingReadinessView"
    implicitWidth: viewModel.panelWidth
    implicitHeight: content.implicitHeight + 28
    width: viewModel.panelWidth

    LayoutMirroring.enabled: viewModel.rightToLeft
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

    // The control the keyboard moved to is scrolled into view.
    readonly property Item focusedItem: Window.activeFocusItem

    // Whether `item` lies inside `scope`.
    function isWithin(item, scope) {
        for (let inner = item; inner; inner = inner.parent) {
            if (inner === scope)
                return true
        }
        return false
    }

    onOnScreenChanged: if (onScreen) viewModel.appeared()
    Component.onCompleted: if (onScreen) viewModel.appeared()
    onFocusedItemChanged: scroller.reveal(focusedItem)

    VisualEffectBackground {
        anchors.fill: parent
    }

    ColumnLayout {
        id: content

        // The popover sets the height: the content is centred in it, and the photo review fills it.
        readonly property real room: panel.height - 28

        x: 14
        width: 672
        y: 14 + (panel.reviewingPhoto ? 0 : Math.max(0, Math.round((room - implicitHeight) / 2)))
        height: panel.reviewingPhoto ? Math.max(room, implicitHeight) : Math.min(room, implicitHeight)
        spacing: 10

        PanelHeader {
            objectName: "header"
            Layout.fillWidth: true
            viewModel: panel.viewModel
            panel: panel
        }

        // On a low screen the cards and the list scroll; the header and the action buttons stay.
        Flickable {
            id: scroller
            objectName: "panelScroll"
            visible: !panel.reviewingPhoto
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 0
            Layout.preferredHeight: scrolled.implicitHeight
            contentWidth: width
            contentHeight: scrolled.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            clip: interactive

            // In the panel's margin beside the cards, so that it covers none of them.
            ScrollBar.vertical: ScrollBar {
                objectName: "panelScrollBar"
                parent: panel
                x: panel.viewModel.rightToLeft ? content.x - width - 1 : content.x + content.width + 1
                y: content.y + scroller.y
                height: scroller.height
                policy: scroller.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            // Scrolls just far enough to show `item` when it lies inside.
            function reveal(item) {
                if (!interactive || !item || !panel.isWithin(item, scrolled))
                    return
                const top = item.mapToItem(scrolled, 0, 0).y - 6
                const bottom = top + item.height + 12
                if (top < contentY)
                    contentY = Math.max(0, top)
                else if (bottom > contentY + height)
                    contentY = Math.min(contentHeight - height, bottom - height)
            }

            ColumnLayout {
                id: scrolled
                objectName: "scrolledContent"
                width: scroller.width
                spacing: 10

                RowLayout {
                    objectName: "topRow"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 282
                    spacing: 14

                    ColumnLayout {
                        objectName: "leftColumn"
                        Layout.fillWidth: false
                        Layout.preferredWidth: 332
                        Layout.maximumWidth: 332
                        Layout.fillHeight: true
                        Layout.alignment: Qt.AlignTop
                        spacing: 12

                        CameraCard {
                            objectName: "cameraCard"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 187
                            viewModel: panel.viewModel
                            panel: panel
                        }

                        ScoreCard {
                            objectName: "scoreCard"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            viewModel: panel.viewModel
                            panel: panel
                        }
                    }

                    PrivateAppsCard {
                        objectName: "privateAppsCard"
                        Layout.fillWidth: true
                        Layout.minimumWidth: 0
                        Layout.preferredWidth: 0
                        Layout.fillHeight: true
                        Layout.alignment: Qt.AlignTop
                        viewModel: panel.viewModel
                        panel: panel
                    }
                }

                ReadinessList {
                    objectName: "readinessList"
                    Layout.fillWidth: true
                    viewModel: panel.viewModel
                    panel: panel
                }
            }
        }

        ActionButtons {
            objectName: "actionButtons"
            visible: !panel.reviewingPhoto
            Layout.fillWidth: true
            viewModel: panel.viewModel
            panel: panel
        }

        PhotoReview {
            objectName: "photoReview"
            visible: panel.reviewingPhoto
            Layout.fillWidth: true
            Layout.fillHeight: true
            viewModel: panel.viewModel
            panel: panel
        }

        PhotoButtons {
            objectName: "photoButtons"
            visible: panel.reviewingPhoto
            Layout.fillWidth: true
            viewModel: panel.viewModel
            panel: panel
        }
    }

    // The test-share sheet exists while it is shown.
    Loader {
        active: panel.showingTestShare
        sourceComponent: testShareSheet
    }

    Component {
        id: testShareSheet

        // A Loader's component cannot be Bound on Qt 6.4, so the linter cannot tell that it sees
        // this view's ids.
        // qmllint disable unqualified
        Popup {
            objectName: "testShareSheet"
            parent: T.Overlay.overlay
            anchors.centerIn: parent
            modal: true
            dim: true
            padding: 0
            closePolicy: Popup.CloseOnEscape
            Component.onCompleted: open()
            onClosed: panel.showingTestShare = false

            background: Rectangle {
                radius: 10
                color: Style.white
                border.width: 1
                border.color: Qt.rgba(0, 0, 0, 0.12)
            }

            contentItem: TestShareView {
                viewModel: panel.viewModel
                lang: panel.lang
                onFixEverything: panel.viewModel.fixEverything()
                onDone: panel.showingTestShare = false
            }
        }
        // qmllint enable unqualified
    }
}
