import QtQuick
import Velvane

// The panel's translucent background: a uniform light tint over whatever lies behind the window.
Rectangle {
    color: Style.backgroundTint
}
