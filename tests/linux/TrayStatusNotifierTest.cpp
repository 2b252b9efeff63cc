// Velvane's tray icon over the StatusNotifierItem protocol: a real watcher on a private session
// bus, the test itself as the tray host that reads the item and clicks it through D-Bus, and
// Velvane on a private X display with openbox, its windows found and its keys pressed with
// xdotool as a user would.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QIcon>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/PreferencesStore.h"
#include "platform/linux/xdg/XdgDefaultsDatabase.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/SessionBusHarness.h"
#include "tests/support/harness/WaitUntil.h"
#include "tests/support/harness/XDisplayProbe.h"
#include "tests/support/harness/XServerHarness.h"
#include "tests/support/harness/Xdotool.h"

namespace velvane {
namespace {

using testing::ChildProcess;
using testing::waitUntil;
using Window = testing::XDisplayProbe::Window;

constexpr std::chrono::seconds kPatience{20};
constexpr int kPopoverWidth = 700;
const char* const kWatcherProgram = "status-notifier-watcher";
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kConnectionName = QStringLiteral("velvane-tray-host");

// One image of an IconPixmap list: width, height and ARGB32 pixels in network byte order.
QImage imageOf(int width, int height, const QByteArray& pixels) {
    QImage image(width, height, QImage::Format_ARGB32);
    if (pixels.size() != qsizetype{4} * width * height) {
        return {};
    }
    const auto* byte = reinterpret_cast<const uchar*>(pixels.constData());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, byte += 4) {
            image.setPixel(x, y, qRgba(byte[1], byte[2], byte[3], byte[0]));
        }
    }
    return image;
}

// An a(iiay) value.
std::vector<QImage> imagesOf(const QDBusArgument& list) {
    std::vector<QImage> images;
    list.beginArray();
    while (!list.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray pixels;
        list.beginStructure();
        list >> width >> height >> pixels;
        list.endStructure();
        images.push_back(imageOf(width, height, pixels));
    }
    list.endArray();
    return images;
}

// The title of a (sa(iiay)ss) tool tip: icon name, images, title, description.
QString toolTipTitleOf(const QDBusArgument& toolTip) {
    QString iconName;
    QString title;
    toolTip.beginStructure();
    toolTip >> iconName;
    imagesOf(toolTip);
    toolTip >> title;
    toolTip.endStructure();
    return title;
}

// The bundled status image as Qt draws it at that size.
QImage statusImage(const QString& name, QSize size) {
    const QIcon icon(QStringLiteral(VELVANE_STATUS_IMAGES "/") + name + QStringLiteral(".svg"));
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool showsStatusImage(const std::vector<QImage>& pixmaps, const QString& name) {
    return !pixmaps.empty() && std::all_of(pixmaps.begin(), pixmaps.end(), [&](const QImage& p) {
        return !p.isNull() && p == statusImage(name, p.size());
    });
}

class TrayStatusNotifierTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const auto missing = testing::XServerHarness::missingProgram()) {
            GTEST_SKIP() << *missing << " is not installed (see VELVANE_SNI_TEST_PACKAGES)";
        }
        for (const char* program : {kWatcherProgram, "xdotool", "xterm"}) {
            if (!testing::programInstalled(program)) {
                GTEST_SKIP() << program << " is not installed (see VELVANE_SNI_TEST_PACKAGES)";
            }
        }
        if (!testing::SessionBusHarness::available()) {
            GTEST_SKIP() << "dbus-daemon is not installed (see VELVANE_SNI_TEST_PACKAGES)";
        }
        display = std::make_unique<testing::XServerHarness>();
        bus = std::make_unique<testing::SessionBusHarness>();
        probe = std::make_unique<testing::XDisplayProbe>();
        storePreferences();
        ASSERT_NO_FATAL_FAILURE(connectHost());
        ASSERT_NO_FATAL_FAILURE(startWatcher());
        ASSERT_NO_FATAL_FAILURE(registerAsHost());
    }

    void TearDown() override {
        velvane.reset();
        clients.clear();
        watcher.reset();
        host.reset();
        QDBusConnection::disconnectFromBus(kConnectionName);
        probe.reset();
        bus.reset();
        display.reset();
    }

    // One private application.
    void storePreferences() {
        XdgDefaultsDatabase defaults = XdgDefaultsDatabase::forCurrentUser();
        PreferencesStore store(defaults);
        Preferences preferences;
        preferences.targetApps = {{"VelvaneTerm", "Term"}};
        preferences.hasOnboarded = true;
        preferences.autoDetectEnabled = false;
        store.save(preferences);
    }

    void connectHost() {
        host = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromStdString(bus->address()), kConnectionName));
        ASSERT_TRUE(host->isConnected()) << host->lastError().message().toStdString();
    }

    void startWatcher() {
        watcher = std::make_unique<ChildProcess>(
            std::vector<std::string>{kWatcherProgram},
            ChildProcess::Options{.log = display->folder() / "watcher.log"});
        // The watcher takes its name before it serves its object: it is up once it answers.
        ASSERT_TRUE(
            waitUntil([&] { return watcherProperty(QStringLiteral("ProtocolVersion")).isValid(); },
                      kPatience))
            << "the watcher did not come onto the bus";
    }

    // The test plays the tray host: it owns a host name and announces it to the watcher, after
    // which the watcher reports a host and Qt offers its icon over the protocol.
    void registerAsHost() {
        const QString name = QStringLiteral("org.kde.StatusNotifierHost-%1").arg(::getpid());
        ASSERT_TRUE(host->registerService(name));
        const QDBusMessage reply = host->call(
            QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherService,
                                           QStringLiteral("RegisterStatusNotifierHost"))
            << name);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage)
            << reply.errorName().toStdString() << ": " << reply.errorMessage().toStdString();
        ASSERT_TRUE(waitUntil(
            [&] {
                return watcherProperty(QStringLiteral("IsStatusNotifierHostRegistered")).toBool();
            },
            kPatience));
    }

    QVariant property(const QString& service, const QString& path, const QString& interface,
                      const QString& name) {
        const QDBusMessage reply =
            host->call(QDBusMessage::createMethodCall(service, path, kPropertiesInterface,
                                                      QStringLiteral("Get"))
                       << interface << name);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return {};
        }
        return reply.arguments().front().value<QDBusVariant>().variant();
    }

    QVariant watcherProperty(const QString& name) {
        return property(kWatcherService, kWatcherPath, kWatcherService, name);
    }

    QVariant itemProperty(const QString& name) {
        return property(itemService, itemPath, kItemInterface, name);
    }

    // The status images as the package installs them into the hicolor theme, in the data folder
    // of the system's entries.
    void installSymbolicIcons() {
        const std::filesystem::path theme =
            display->systemApplications().parent_path() / "icons" / "hicolor";
        std::filesystem::create_directories(theme / "symbolic" / "apps");
        std::ofstream(theme / "index.theme") << "[Icon Theme]\nName=Hicolor\n"
                                                "Directories=symbolic/apps\n\n"
                                                "[symbolic/apps]\nMinSize=8\nSize=16\n"
                                                "MaxSize=512\nContext=Applications\n"
                                                "Type=Scalable\n";
        for (const char* name : {"open", "close"}) {
            std::filesystem::copy_file(
                std::filesystem::path(VELVANE_STATUS_IMAGES) / (std::string(name) + ".svg"),
                theme / "symbolic" / "apps" /
                    ("app.velvane.Velvane-" + std::string(name) + "-symbolic.svg"));
        }
    }

    void startVelvane() {
        velvane = std::make_unique<ChildProcess>(
            std::vector<std::string>{VELVANE_EXECUTABLE},
            ChildProcess::Options{.log = display->folder() / "velvane.log"});
    }

    // Velvane's entry among the watcher's items, which name the item's bus connection and,
    // optionally, its object path.
    std::optional<std::pair<QString, QString>> velvaneItem() {
        for (const QString& entry :
             watcherProperty(QStringLiteral("RegisteredStatusNotifierItems")).toStringList()) {
            const qsizetype slash = entry.indexOf(QLatin1Char('/'));
            const QString service = slash < 0 ? entry : entry.left(slash);
            const QString path = slash < 0 ? kItemPath : entry.mid(slash);
            const auto pid = host->interface()->servicePid(service);
            if (pid.isValid() && static_cast<pid_t>(pid.value()) == velvane->pid()) {
                return std::pair(service, path);
            }
        }
        return std::nullopt;
    }

    void waitForItem() {
        std::optional<std::pair<QString, QString>> item;
        ASSERT_TRUE(waitUntil([&] { return (item = velvaneItem()).has_value(); }, kPatience))
            << "Velvane's item did not register with the watcher";
        std::tie(itemService, itemPath) = *item;
    }

    std::vector<QImage> iconPixmaps() {
        return imagesOf(itemProperty(QStringLiteral("IconPixmap")).value<QDBusArgument>());
    }

    // A click of the host on its icon at that place on the screen.
    QDBusPendingCall clickItem(const QString& method, QPoint point) {
        return host->asyncCall(
            QDBusMessage::createMethodCall(itemService, itemPath, kItemInterface, method)
            << point.x() << point.y());
    }

    // Where a panel along the top edge would show the icon; a host's click leaves the pointer
    // there.
    QPoint iconPlace() {
        const QSize screen = testing::xdotool::displaySize();
        return QPoint(screen.width() - 20, 12);
    }

    // One of Velvane's windows on the screen: the popover, whose width is fixed, or else the
    // status menu.
    std::optional<Window> shownWindow(bool popover) {
        for (Window window : testing::xdotool::visibleWindowsOfClass("^velvane$")) {
            const auto geometry = testing::xdotool::geometry(window);
            if (geometry && (geometry->width() == kPopoverWidth) == popover) {
                return window;
            }
        }
        return std::nullopt;
    }

    std::optional<Window> popover() { return shownWindow(true); }
    std::optional<Window> statusMenu() { return shownWindow(false); }

    // The popover's place, once it is shown and has the keyboard.
    QRect openPopover() {
        testing::xdotool::movePointer(iconPlace());
        QDBusPendingCall click = clickItem(QStringLiteral("Activate"), iconPlace());
        click.waitForFinished();
        EXPECT_FALSE(click.isError()) << click.error().message().toStdString();
        std::optional<Window> shown;
        EXPECT_TRUE(waitUntil([&] { return (shown = popover()).has_value(); }, kPatience))
            << "the popover did not open";
        EXPECT_TRUE(waitUntil([&] { return shown && probe->activeWindow() == shown; }, kPatience))
            << "the popover did not get the keyboard";
        return shown ? testing::xdotool::geometry(*shown).value_or(QRect()) : QRect();
    }

    // The menu's place, once it is shown.
    QRect openStatusMenu() {
        testing::xdotool::movePointer(iconPlace());
        QDBusPendingCall click = clickItem(QStringLiteral("ContextMenu"), iconPlace());
        std::optional<Window> shown;
        EXPECT_TRUE(waitUntil([&] { return (shown = statusMenu()).has_value(); }, kPatience))
            << "the status menu did not open";
        // The host is answered while the menu is still open, not once it has closed.
        EXPECT_TRUE(waitUntil([&] { return click.isFinished(); }, kPatience))
            << "the host got no answer while the menu was open";
        EXPECT_FALSE(click.isError()) << click.error().message().toStdString();
        EXPECT_TRUE(statusMenu().has_value());
        return shown ? testing::xdotool::geometry(*shown).value_or(QRect()) : QRect();
    }

    // The client's window, once the window manager has taken it on.
    Window startClient(const std::vector<std::string>& commandLine, const std::string& instance) {
        clients.push_back(std::make_unique<ChildProcess>(
            commandLine, ChildProcess::Options{.log = display->folder() / (instance + ".log")}));
        const auto window = testing::xdotool::waitForManagedWindow(*probe, instance, kPatience);
        EXPECT_TRUE(window.has_value()) << instance << " did not appear";
        return window.value_or(0);
    }

    testing::ScopedEnvironment platform{"QT_QPA_PLATFORM", "xcb"};
    std::unique_ptr<testing::XServerHarness> display;
    std::unique_ptr<testing::SessionBusHarness> bus;
    std::unique_ptr<testing::XDisplayProbe> probe;
    std::unique_ptr<QDBusConnection> host;
    std::unique_ptr<ChildProcess> watcher;
    std::unique_ptr<ChildProcess> velvane;
    std::vector<std::unique_ptr<ChildProcess>> clients;
    QString itemService;
    QString itemPath;
};

TEST_F(TrayStatusNotifierTest, TheItemRegistersWithTheWatcherShowingTheOpenIcon) {
    startVelvane();
    ASSERT_NO_FATAL_FAILURE(waitForItem());

    // Qt names the item after the application.
    EXPECT_EQ(itemProperty(QStringLiteral("Id")).toString(), QStringLiteral("velvane"));
    EXPECT_EQ(itemProperty(QStringLiteral("Title")).toString(), QStringLiteral("velvane"));
    EXPECT_EQ(toolTipTitleOf(itemProperty(QStringLiteral("ToolTip")).value<QDBusArgument>()),
              QStringLiteral("Velvane"));
    EXPECT_EQ(itemProperty(QStringLiteral("Status")).toString(), QStringLiteral("Active"));
    EXPECT_EQ(itemProperty(QStringLiteral("Category")).toString(),
              QStringLiteral("ApplicationStatus"));
    // A left click is an activation, and the right click's menu is Velvane's own window, not
    // one the host draws from an exported menu.
    EXPECT_FALSE(itemProperty(QStringLiteral("ItemIsMenu")).toBool());
    EXPECT_EQ(itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path(),
              QStringLiteral("/NO_DBUSMENU"));

    // Without the symbolic icons in the icon theme, the host gets the pictures alone.
    EXPECT_TRUE(itemProperty(QStringLiteral("IconName")).toString().isEmpty());
    const std::vector<QImage> pixmaps = iconPixmaps();
    EXPECT_TRUE(showsStatusImage(pixmaps, QStringLiteral("open")));
    EXPECT_FALSE(showsStatusImage(pixmaps, QStringLiteral("close")));
}

TEST_F(TrayStatusNotifierTest, ActivateOpensThePopoverAtTheIconAndEscapeClosesIt) {
    startVelvane();
    ASSERT_NO_FATAL_FAILURE(waitForItem());

    const QRect panel = openPopover();
    const QRect screen(QPoint(0, 0), testing::xdotool::displaySize());
    EXPECT_TRUE(screen.contains(panel)) << "the popover stays on the screen";
    EXPECT_GE(panel.top(), iconPlace().y()) << "the popover opens below an icon at the top";
    EXPECT_GE(panel.right(), iconPlace().x()) << "the popover opens under the icon";
    EXPECT_FALSE(statusMenu().has_value());

    testing::xdotool::pressKey("Escape");
    EXPECT_TRUE(waitUntil([&] { return !popover().has_value(); }, kPatience))
        << "Escape closed the popover";
}

TEST_F(TrayStatusNotifierTest, ContextMenuOpensTheStatusMenuWhoseOpenEntryOpensThePopover) {
    startVelvane();
    ASSERT_NO_FATAL_FAILURE(waitForItem());

    const QRect menu = openStatusMenu();
    EXPECT_TRUE(QRect(QPoint(0, 0), testing::xdotool::displaySize()).contains(menu));
    EXPECT_FALSE(popover().has_value());

    // The first line, the name and version, cannot be chosen: the first key lands on Open.
    testing::xdotool::pressKey("Down");
    testing::xdotool::pressKey("Return");
    EXPECT_TRUE(waitUntil([&] { return popover().has_value(); }, kPatience))
        << "Open opened the popover";
    EXPECT_FALSE(statusMenu().has_value()) << "choosing an entry closed the menu";
}

TEST_F(TrayStatusNotifierTest, TheStatusMenusQuitEntryEndsVelvaneAndTakesItsItemOffTheTray) {
    startVelvane();
    ASSERT_NO_FATAL_FAILURE(waitForItem());

    openStatusMenu();
    // Quit is the last line.
    testing::xdotool::pressKey("Up");
    testing::xdotool::pressKey("Return");
    EXPECT_TRUE(waitUntil([&] { return velvane->hasExited(); }, kPatience)) << "Quit ended Velvane";
    EXPECT_TRUE(waitUntil(
        [&] {
            return !watcherProperty(QStringLiteral("RegisteredStatusNotifierItems"))
                        .toStringList()
                        .contains(itemService);
        },
        kPatience))
        << "the item left the watcher";
}

// The host finds the installed symbolic icon by name and colours it for its panel; the picture
// stays for a host that cannot.
TEST_F(TrayStatusNotifierTest, WithTheSymbolicIconsInstalledTheHostGetsTheIconByName) {
    installSymbolicIcons();
    const Window term = startClient({"xterm", "-class", "VelvaneTerm"}, "xterm");
    startVelvane();
    ASSERT_NO_FATAL_FAILURE(waitForItem());
    EXPECT_EQ(itemProperty(QStringLiteral("IconName")).toString(),
              QStringLiteral("app.velvane.Velvane-open-symbolic"));
    EXPECT_TRUE(showsStatusImage(iconPixmaps(), QStringLiteral("open")));

    openPopover();
    testing::xdotool::pressKey("shift+Tab");
    testing::xdotool::pressKey("space");
    ASSERT_TRUE(waitUntil([&] { return probe->isIconic(term); }, kPatience))
        << "Fix Everything hid the private application";
    EXPECT_TRUE(waitUntil(
        [&] {
            return itemProperty(QStringLiteral("IconName")).toString() ==
                   QStringLiteral("app.velvane.Velvane-close-symbolic");
        },
        kPatience))
        << "the item names the privacy-mode icon";
    EXPECT_TRUE(showsStatusImage(iconPixmaps(), QStringLiteral("close")));
}

TEST_F(TrayStatusNotifierTest, FixEverythingFromTheKeyboardTurnsTheIconToCloseAndRestoreBack) {
    const Window term = startClient({"xterm", "-class", "VelvaneTerm"}, "xterm");
    startVelvane();
    ASSERT_NO_FATAL_FAILURE(waitForItem());
    openPopover();

    // The panel's last buttons are Fix Everything and Restore, which is disabled until there
    // is something to restore: going back from the start reaches the one that can be pressed.
    testing::xdotool::pressKey("shift+Tab");
    testing::xdotool::pressKey("space");
    EXPECT_TRUE(waitUntil([&] { return probe->isIconic(term); }, kPatience))
        << "Fix Everything hid the private application";
    EXPECT_TRUE(waitUntil([&] { return showsStatusImage(iconPixmaps(), QStringLiteral("close")); },
                          kPatience))
        << "the item shows privacy mode";

    // Restore, now enabled, follows Fix Everything.
    testing::xdotool::pressKey("Tab");
    testing::xdotool::pressKey("space");
    EXPECT_TRUE(waitUntil([&] { return !probe->isIconic(term); }, kPatience))
        << "Restore showed the private application";
    EXPECT_TRUE(waitUntil([&] { return showsStatusImage(iconPixmaps(), QStringLiteral("open")); },
                          kPatience))
        << "the item shows that privacy mode is off";
}

}  // namespace
}  // namespace velvane
