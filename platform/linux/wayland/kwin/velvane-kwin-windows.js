// Velvane's door to KWin's windows. It reports every window and the focus to Velvane over
// D-Bus whenever they change, and carries out the requests Velvane hands back as the answers to
// its polls: Velvane holds each poll until it has requests, or answers it empty after a while.

var service = "app.velvane.Velvane";
var path = "/app/velvane/Velvane/KWinWindows";
var iface = "app.velvane.Velvane.KWinWindows";

function idOf(client) {
    return client.internalId.toString();
}

function describe(client) {
    var parent = client.transient && client.transientFor ? idOf(client.transientFor) : "";
    return {
        id: idOf(client),
        x11: !!client.windowId,
        resourceClass: String(client.resourceClass || ""),
        resourceName: String(client.resourceName || ""),
        desktopFileName: String(client.desktopFileName || ""),
        pid: client.pid > 0 ? client.pid : 0,
        minimized: !!client.minimized,
        normal: !!client.normalWindow && !client.skipTaskbar && !client.transient,
        transientFor: parent,
        caption: String(client.caption || ""),
        stackingOrder: client.stackingOrder
    };
}

// The windows from the bottom of the stack to the top, without one that is going away.
function windowsWithout(leaving) {
    var clients = workspace.clientList();
    var windows = [];
    for (var i = 0; i < clients.length; ++i) {
        if (clients[i] !== leaving) {
            windows.push(describe(clients[i]));
        }
    }
    windows.sort(function (a, b) { return a.stackingOrder - b.stackingOrder; });
    return windows;
}

function report(leaving) {
    var active = workspace.activeClient;
    var state = {
        windows: windowsWithout(leaving),
        active: active && active !== leaving ? idOf(active) : ""
    };
    callDBus(service, path, iface, "Report", JSON.stringify(state));
}

function find(id) {
    var clients = workspace.clientList();
    for (var i = 0; i < clients.length; ++i) {
        if (idOf(clients[i]) === id) {
            return clients[i];
        }
    }
    return null;
}

function perform(request) {
    var parts = String(request).split(" ");
    var client = parts.length === 2 ? find(parts[1]) : null;
    if (client === null) {
        callDBus(service, path, iface, "Missed", String(request));
        return;
    }
    if (parts[0] === "minimize") {
        client.minimized = true;
    } else if (parts[0] === "unminimize") {
        client.minimized = false;
    } else if (parts[0] === "activate") {
        client.minimized = false;
        workspace.activeClient = client;
    } else {
        callDBus(service, path, iface, "Missed", String(request));
    }
}

function poll() {
    callDBus(service, path, iface, "NextRequests", function (requests) {
        for (var i = 0; i < requests.length; ++i) {
            perform(requests[i]);
        }
        poll();
    });
}

workspace.clientAdded.connect(function () { report(null); });
workspace.clientRemoved.connect(function (client) { report(client); });
workspace.clientActivated.connect(function () { report(null); });
workspace.clientMinimized.connect(function () { report(null); });
workspace.clientUnminimized.connect(function () { report(null); });

report(null);
poll();
