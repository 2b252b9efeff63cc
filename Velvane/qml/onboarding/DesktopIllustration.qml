import QtQuick

// A stylised desktop: the wallpaper (or, without one, a blue-violet gradient) and, until access
// is given, six file icons in the top-trailing corner.
Item {
    id: illustration

    property bool cleared: false
    // The wallpaper picture; the gradient shows while it is empty or cannot be read.
    property url wallpaper

    readonly property bool showsWallpaper: picture.status === Image.Ready

    clip: true

    // Drawn in a unit square stretched over the box, so that the gradient runs from corner to
    // corner whatever the box's proportions: a square as long as the diagonal, its gradient along
    // the diagonal from the top-leading corner.
    Item {
        objectName: "wallpaperFallback"
        visible: !illustration.showsWallpaper
        width: 100
        height: 100
        transform: Scale {
            xScale: illustration.width / 100
            yScale: illustration.height / 100
        }

        Rectangle {
            anchors.centerIn: parent
            width: 100 * Math.SQRT2
            height: 100 * Math.SQRT2
            rotation: illustration.LayoutMirroring.enabled ? 135 : 45
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(0.36, 0.5, 0.92, 1) }
                GradientStop { position: 1; color: Qt.rgba(0.56, 0.4, 0.86, 1) }
            }
        }
    }

    Image {
        id: picture
        objectName: "wallpaperImage"
        anchors.fill: parent
        visible: illustration.showsWallpaper
        source: illustration.wallpaper
        fillMode: Image.PreserveAspectCrop
        smooth: true
    }

    Column {
        objectName: "desktopIcons"
        visible: !illustration.cleared
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 14
        spacing: 12

        Repeater {
            model: 3

            delegate: Row {
                anchors.right: parent ? parent.right : undefined
                spacing: 12

                Repeater {
                    model: 2

                    delegate: Column {
                        objectName: "desktopIcon"
                        spacing: 3

                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 30
                            height: 24
                            radius: 5
                            color: Qt.rgba(1, 1, 1, 0.9)
                        }

                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 26
                            height: 4
                            radius: 1.5
                            color: Qt.rgba(1, 1, 1, 0.55)
                        }
                    }
                }
            }
        }
    }
}
