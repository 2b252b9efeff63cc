/* Velvane's door to GNOME Shell's windows.
 *
 * While enabled, the extension exports one object on the Shell's own connection to the session
 * bus, so that it answers under the Shell's name org.gnome.Shell: the list of top-level windows
 * (native Wayland and XWayland alike) with the application the Shell's window tracker gives
 * each, requests to minimize (one window or several at once), unminimize and activate a window,
 * and a Changed signal whenever windows appear or go, are minimized or shown, restack, or the
 * focus moves. Velvane keeps its own view up to date from that signal, and learns that the
 * extension was enabled or disabled from the Shell's ExtensionStateChanged.
 *
 * The windows' titles and processes are Velvane's business alone: every call carries the token
 * that Velvane keeps in its private runtime folder ($XDG_RUNTIME_DIR/velvane, which only the
 * user can reach), and a call without it is refused. */

const { Gio, GLib, Meta, Shell } = imports.gi;
const Main = imports.ui.main;

const OBJECT_PATH = '/app/velvane/Velvane/ShellWindows';

const INTERFACE = `
<node>
  <interface name="app.velvane.Velvane.ShellWindows">
    <method name="ListWindows">
      <arg type="s" direction="in" name="token"/>
      <arg type="aa{sv}" direction="out" name="windows"/>
      <arg type="t" direction="out" name="focused"/>
    </method>
    <method name="Minimize">
      <arg type="s" direction="in" name="token"/><arg type="t" direction="in" name="id"/>
    </method>
    <method name="MinimizeAll">
      <arg type="s" direction="in" name="token"/><arg type="at" direction="in" name="ids"/>
    </method>
    <method name="Unminimize">
      <arg type="s" direction="in" name="token"/><arg type="t" direction="in" name="id"/>
    </method>
    <method name="Activate">
      <arg type="s" direction="in" name="token"/><arg type="t" direction="in" name="id"/>
    </method>
    <signal name="Changed"/>
  </interface>
</node>`;

// Window properties whose change Velvane needs to see.
const WINDOW_NOTIFICATIONS = [
    'notify::minimized', 'notify::title', 'notify::wm-class', 'notify::gtk-application-id',
    'notify::skip-taskbar', 'notify::window-type',
];

const TOKEN_FILE = 'shell-windows.token';

// The token Velvane wrote, read afresh for each call; none when there is none.
function velvaneToken() {
    const file = GLib.build_filenamev([GLib.get_user_runtime_dir(), 'velvane', TOKEN_FILE]);
    try {
        const [, bytes] = GLib.file_get_contents(file);
        const token = new TextDecoder().decode(bytes).trim();
        return token.length > 0 ? token : null;
    } catch (e) {
        return null;
    }
}

// Thrown, the caller gets org.freedesktop.DBus.Error.AccessDenied.
function admit(token) {
    const expected = velvaneToken();
    if (expected === null || token !== expected) {
        throw new GLib.Error(Gio.DBusError, Gio.DBusError.ACCESS_DENIED,
            'Only Velvane may ask for the windows');
    }
}

// Velvane sees only what a user could call a window: no override-redirect menus or tooltips.
function isListed(window) {
    return !window.is_override_redirect();
}

function listedWindows() {
    const windows = global.display.list_all_windows().filter(isListed);
    return global.display.sort_windows_by_stacking(windows);
}

function windowById(id) {
    return listedWindows().find(window => window.get_id() === id) ?? null;
}

function text(value) {
    return GLib.Variant.new_string(value ?? '');
}

function describe(window, tracker) {
    const app = tracker.get_window_app(window);
    const transientFor = window.get_transient_for();
    return {
        'id': GLib.Variant.new_uint64(window.get_id()),
        'app': text(app ? app.get_id() : ''),
        'pid': GLib.Variant.new_int64(Math.max(window.get_pid(), 0)),
        'wm-class': text(window.get_wm_class()),
        'wm-class-instance': text(window.get_wm_class_instance()),
        'gtk-application-id': text(window.get_gtk_application_id()),
        'sandboxed-app-id': text(window.get_sandboxed_app_id()),
        'minimized': GLib.Variant.new_boolean(window.minimized),
        'window-type': GLib.Variant.new_uint32(window.get_window_type()),
        'normal': GLib.Variant.new_boolean(window.get_window_type() === Meta.WindowType.NORMAL &&
            transientFor === null && !window.skip_taskbar),
        'transient-for': GLib.Variant.new_uint64(transientFor ? transientFor.get_id() : 0),
        'title': text(window.get_title()),
        'wayland': GLib.Variant.new_boolean(
            window.get_client_type() === Meta.WindowClientType.WAYLAND),
    };
}

class ShellWindows {
    constructor() {
        this._dbus = Gio.DBusExportedObject.wrapJSObject(INTERFACE, this);
        this._signals = [];
        this._windowSignals = new Map();
        this._pendingChange = 0;
    }

    start() {
        this._dbus.export(Gio.DBus.session, OBJECT_PATH);
        const display = global.display;
        this._connect(display, 'window-created', (_display, window) => {
            this._watch(window);
            this._changed();
        });
        this._connect(display, 'notify::focus-window', () => this._changed());
        this._connect(display, 'restacked', () => this._changed());
        this._connect(Shell.WindowTracker.get_default(), 'tracked-windows-changed',
            () => this._changed());
        display.list_all_windows().forEach(window => this._watch(window));
    }

    stop() {
        if (this._pendingChange) {
            GLib.source_remove(this._pendingChange);
            this._pendingChange = 0;
        }
        this._signals.forEach(([object, id]) => object.disconnect(id));
        this._signals = [];
        this._windowSignals.forEach((ids, window) => ids.forEach(id => window.disconnect(id)));
        this._windowSignals.clear();
        this._dbus.unexport();
    }

    ListWindows(token) {
        admit(token);
        const tracker = Shell.WindowTracker.get_default();
        const windows = listedWindows().map(window => describe(window, tracker));
        const focus = global.display.focus_window;
        const focused = focus && isListed(focus) ? focus.get_id() : 0;
        return new GLib.Variant('(aa{sv}t)', [windows, focused]);
    }

    // A window that is gone by the time a request arrives is passed over.
    Minimize(token, id) {
        admit(token);
        const window = windowById(id);
        if (window && window.can_minimize())
            window.minimize();
    }

    // One listing for all of them, however many there are.
    MinimizeAll(token, ids) {
        admit(token);
        const wanted = new Set(ids);
        listedWindows()
            .filter(window => wanted.has(window.get_id()) && window.can_minimize())
            .forEach(window => window.minimize());
    }

    Unminimize(token, id) {
        admit(token);
        windowById(id)?.unminimize();
    }

    // Main.activateWindow also leaves the overview and switches to the window's workspace.
    Activate(token, id) {
        admit(token);
        const window = windowById(id);
        if (!window)
            return;
        if (window.minimized)
            window.unminimize();
        Main.activateWindow(window);
    }

    _connect(object, signal, handler) {
        this._signals.push([object, object.connect(signal, handler)]);
    }

    _watch(window) {
        if (this._windowSignals.has(window))
            return;
        const ids = WINDOW_NOTIFICATIONS.map(signal => window.connect(signal, () => this._changed()));
        ids.push(window.connect('unmanaged', () => {
            this._windowSignals.get(window)?.forEach(id => window.disconnect(id));
            this._windowSignals.delete(window);
            this._changed();
        }));
        this._windowSignals.set(window, ids);
    }

    // Many changes come together (a new window is created, tracked, focused and restacked at
    // once): they are told in one signal once the Shell has handled them. Not at idle priority:
    // while a window animates (a minimize, a video) the stage's frames keep the Shell from ever
    // being idle, and a window shown again then went untold.
    _changed() {
        if (this._pendingChange)
            return;
        this._pendingChange = GLib.idle_add(GLib.PRIORITY_DEFAULT, () => {
            this._pendingChange = 0;
            this._dbus.emit_signal('Changed', null);
            return GLib.SOURCE_REMOVE;
        });
    }
}

class Extension {
    enable() {
        this._windows = new ShellWindows();
        this._windows.start();
    }

    disable() {
        this._windows.stop();
        this._windows = null;
    }
}

function init() {
    return new Extension();
}
