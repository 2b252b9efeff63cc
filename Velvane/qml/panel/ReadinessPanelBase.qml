import QtQuick
import Velvane

// What the views inside the readiness panel share, so that each can be given the panel as a
// typed `panel`: the view model, the panel's language and texts, and the view state every new
// panel starts from.
Item {
    id: base

    required property ReadinessPanelModel viewModel

    readonly property string lang: viewModel.lang
    readonly property color riskColor: Style.riskColor(viewModel.risk)
    readonly property string riskText: t({
        "low": "riskLow", "medium": "riskMedium", "high": "riskHigh", "veryHigh": "riskVeryHigh"
    }[viewModel.risk])
    readonly property string micDetail: t(micDetailKey(viewModel.micStatus))

    // View state: every new panel starts from these.
    property bool showingTestShare: false
    property bool editingApps: false
    property string appQuery: ""

    function t(key) { return viewModel.localized(key, lang) }
    function countText(key, count) { return viewModel.localizedCount(key, count, lang) }

    function micDetailKey(status) {
        switch (status) {
        case MicrophoneCheck.MicStatus.working: return "micWorking"
        case MicrophoneCheck.MicStatus.silent: return "micSaySomething"
        case MicrophoneCheck.MicStatus.noPermission: return "micAccessDenied"
        case MicrophoneCheck.MicStatus.noInputDevice: return "micNoInput"
        default: return "notCheckedYet"
        }
    }

    function startEditingApps() {
        viewModel.reloadInstalledApps()
        appQuery = ""
        editingApps = true
    }

    function endEditingApps() {
        editingApps = false
        appQuery = ""
    }

    // The editor's query filters the installed applications it offers.
    Binding {
        target: base.viewModel.availableApps
        property: "query"
        value: base.appQuery
    }
}
