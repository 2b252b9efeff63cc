import QtQuick
import Velvane

// The photo just taken, shown as the preview showed the scene (mirrored when the preview is),
// under a white flash that fades out when it arrives.
Item {
    id: review

    required property ReadinessPanelModel viewModel
    required property ReadinessPanelBase panel

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Qt.rgba(0, 0, 0, 0.9)
    }

    Image {
        objectName: "photo"
        anchors.fill: parent
        visible: review.viewModel.hasPhoto
        source: review.viewModel.photoSource
        cache: false
        fillMode: Image.PreserveAspectCrop
        clip: true
        smooth: true
        transform: Scale {
            objectName: "photoScale"
            origin.x: review.width / 2
            origin.y: review.height / 2
            xScale: review.viewModel.mirrored ? -1 : 1
            yScale: 1
        }
    }

    Rectangle {
        id: flashLayer
        objectName: "flashLayer"
        anchors.fill: parent
        radius: 18
        color: Style.white
        opacity: review.viewModel.flash ? 0.85 : 0
    }

    NumberAnimation {
        id: fade
        objectName: "flashFade"
        target: flashLayer
        property: "opacity"
        to: 0
        duration: 350
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }

    Connections {
        target: review.viewModel
        function onFlashChanged() {
            if (review.viewModel.flash) {
                fade.stop()
                flashLayer.opacity = 0.85
            } else {
                fade.start()
            }
        }
    }

    CornerMask {
        anchors.fill: parent
    }

    CameraOverlays {
        anchors.fill: parent
        viewModel: review.viewModel
        panel: review.panel
    }
}
