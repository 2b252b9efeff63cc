import QtQuick
import Velvane

// velvanePrimaryGradient as a fill; leading to trailing, so it runs right to left when mirrored.
Rectangle {
    gradient: LayoutMirroring.enabled ? Style.primaryGradientRightToLeft : Style.primaryGradient
}
