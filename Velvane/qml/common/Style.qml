pragma Singleton
import QtQuick

// The shared look of Velvane's windows. Everything is drawn in the light appearance.
QtObject {
    // The system's named colours, light appearance.
    readonly property color green: "#28cd41"
    readonly property color orange: "#ff9500"
    readonly property color red: "#ff3b30"
    readonly property color yellow: "#ffcc00"
    readonly property color gray: "#8e8e93"
    readonly property color accent: "#007aff"
    readonly property color white: "#ffffff"
    readonly property color labelColor: Qt.rgba(0, 0, 0, 0.85)
    readonly property color secondaryLabelColor: Qt.rgba(0, 0, 0, 0.5)
    readonly property color separatorColor: Qt.rgba(0, 0, 0, 0.1)

    // velvanePrimaryGradient runs from the first colour at the leading edge to the second at the
    // trailing edge; both instances are made once and shared by every view.
    readonly property color primaryGradientStart: Qt.rgba(0.35, 0.49, 0.96, 1)
    readonly property color primaryGradientEnd: Qt.rgba(0.58, 0.36, 0.95, 1)
    readonly property Gradient primaryGradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.rgba(0.35, 0.49, 0.96, 1) }
        GradientStop { position: 1; color: Qt.rgba(0.58, 0.36, 0.95, 1) }
    }
    readonly property Gradient primaryGradientRightToLeft: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.rgba(0.58, 0.36, 0.95, 1) }
        GradientStop { position: 1; color: Qt.rgba(0.35, 0.49, 0.96, 1) }
    }

    // neutralFill: rgb(118, 118, 128) shown at 0.12.
    readonly property color neutralFill: Qt.rgba(118 / 255, 118 / 255, 128 / 255, 0.12)

    // The tint of the panel's translucent background, and that tint over a white window: what
    // shows around rounded content that cannot clip itself.
    readonly property color backgroundTint: Qt.rgba(248 / 255, 248 / 255, 250 / 255, 0.82)
    readonly property color panelBackdrop: Qt.rgba((248 * 0.82 + 255 * 0.18) / 255,
                                                   (248 * 0.82 + 255 * 0.18) / 255,
                                                   (250 * 0.82 + 255 * 0.18) / 255, 1)

    // The light palette the standard controls (buttons, menus, the search field) are drawn with,
    // whatever the desktop's own colour scheme.
    readonly property color paletteWindow: "#efefef"
    readonly property color paletteBase: "#ffffff"
    readonly property color paletteLight: "#ffffff"
    readonly property color paletteMidlight: "#cacaca"
    readonly property color paletteMid: "#b8b8b8"
    readonly property color paletteDark: "#9f9f9f"
    readonly property color paletteShadow: "#767676"

    // The text styles, in points.
    readonly property real largeTitle: 26
    readonly property real title2: 17
    readonly property real title3: 15
    readonly property real headline: 13
    readonly property real body: 13
    readonly property real callout: 12
    readonly property real subheadline: 11
    readonly property real caption: 10
    readonly property real caption2: 10

    // The four risk levels in three colours: medium and high share orange.
    function riskColor(risk) {
        switch (risk) {
        case "low": return green
        case "medium":
        case "high": return orange
        default: return red
        }
    }

    function hexDigits(value) {
        const digits = Math.round(value * 255).toString(16)
        return digits.length < 2 ? "0" + digits : digits
    }

    // The address of a bundled symbol drawn in `tint` (its alpha is left to the item's opacity).
    function symbolSource(name, tint) {
        return "image://velvanesymbol/" + name + "/" + hexDigits(tint.r) + hexDigits(tint.g)
                + hexDigits(tint.b)
    }

    function gradientSymbolSource(name, rightToLeft) {
        return "image://velvanesymbol/" + name + "/" + (rightToLeft ? "gradient-rtl" : "gradient")
    }

    // Symbols that point along the reading direction turn round in a right-to-left layout.
    function flipsInRightToLeft(name) {
        return name === "chevron.backward" || name === "arrow.uturn.backward"
    }
}
