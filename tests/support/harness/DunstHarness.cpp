#include "tests/support/harness/DunstHarness.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "tests/support/harness/WaitUntil.h"

namespace velvane::testing {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kControlInterface = QStringLiteral("org.dunstproject.cmd0");
constexpr std::chrono::seconds kPatience{10};
constexpr int kCallTimeLimitMilliseconds = 5000;

QString newConnectionName() {
    static std::atomic<int> count = 0;
    return QStringLiteral("velvane-test-dunst-%1").arg(++count);
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A path in single quotes, for the shell.
std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

void writeScript(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << "#!/bin/sh\n" << text;
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

// Fills in the field of a "name=value" line of the shown notices' log.
void readField(DunstNotice& notice, const std::string& name, const std::string& value) {
    if (name == "id") {
        notice.id = static_cast<unsigned>(std::stoul(value));
    } else if (name == "appname") {
        notice.appName = value;
    } else if (name == "summary") {
        notice.summary = value;
    } else if (name == "body") {
        notice.body = value;
    } else if (name == "icon") {
        notice.icon = value;
    } else if (name == "desktop-entry") {
        notice.desktopEntry = value;
    }
}

}  // namespace

DunstHarness::DunstHarness(const std::string& busAddress) : connectionName_(newConnectionName()) {
    writeConfiguration();
    QDBusConnection::connectToBus(QString::fromStdString(busAddress), connectionName_);
    dunst_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{program, "-config", (folder_.path() / "dunstrc").string()},
        ChildProcess::Options{.log = folder_.path() / "dunst.log"});
    waitUntilServing();
}

DunstHarness::~DunstHarness() {
    dunst_.reset();
    QDBusConnection::disconnectFromBus(connectionName_);
}

void DunstHarness::writeConfiguration() const {
    const std::filesystem::path folder = folder_.path();
    // The notice comes in the environment and the arguments (application, summary, body, icon,
    // urgency); one printf appends each record whole.
    writeScript(folder / "shown.sh",
                "printf 'id=%s\\nappname=%s\\nsummary=%s\\nbody=%s\\nicon=%s\\n"
                "desktop-entry=%s\\n---\\n' \"$DUNST_ID\" \"$DUNST_APP_NAME\" "
                "\"$DUNST_SUMMARY\" \"$DUNST_BODY\" \"$4\" \"$DUNST_DESKTOP_ENTRY\" >> " +
                    quoted(folder / "shown.log") + "\n");
    // As dmenu: keeps the entries offered and answers the one the test chose.
    const std::string offered = quoted(folder / "menu.txt");
    const std::string arriving = quoted(folder / "menu.new");
    writeScript(folder / "menu.sh", "cat > " + arriving + " && mv " + arriving + " " + offered +
                                        "\ngrep -F -- \"$(cat " + quoted(folder / "choice.txt") +
                                        ")\" " + offered + " | head -n 1\n");
    std::ofstream(folder / "dunstrc") << "[global]\n"
                                      << "    dmenu = " << (folder / "menu.sh").string() << "\n"
                                      << "    markup = full\n"
                                      << "    stack_duplicates = false\n"
                                      << "[every_notice]\n"
                                      << "    appname = \"*\"\n"
                                      << "    timeout = 0\n"
                                      << "    script = " << (folder / "shown.sh").string() << "\n";
}

void DunstHarness::waitUntilServing() {
    QDBusConnection bus(connectionName_);
    const bool serving =
        bus.isConnected() &&
        waitUntil(
            [&] { return dunst_->hasExited() || bus.interface()->isServiceRegistered(kService); },
            kPatience);
    if (!serving || dunst_->hasExited()) {
        throw std::runtime_error("dunst did not come onto the bus: " +
                                 readFile(folder_.path() / "dunst.log"));
    }
    callDunst(QStringLiteral("Ping"));
}

std::vector<DunstNotice> DunstHarness::shown() const {
    std::vector<DunstNotice> notices;
    DunstNotice notice;
    for (const std::string& line : linesOf(folder_.path() / "shown.log")) {
        const auto equals = line.find('=');
        if (line == "---") {
            notices.push_back(std::exchange(notice, {}));
        } else if (equals != std::string::npos) {
            readField(notice, line.substr(0, equals), line.substr(equals + 1));
        }
    }
    return notices;
}

unsigned DunstHarness::displayedCount() {
    const QDBusMessage reply =
        QDBusConnection(connectionName_)
            .call(QDBusMessage::createMethodCall(kService, kPath,
                                                 QStringLiteral("org.freedesktop.DBus.Properties"),
                                                 QStringLiteral("Get"))
                      << kControlInterface << QStringLiteral("displayedLength"),
                  QDBus::Block, kCallTimeLimitMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return 0;
    }
    return reply.arguments().front().value<QDBusVariant>().variant().toUInt();
}

std::vector<std::string> DunstHarness::pickFromContextMenu(unsigned id, const std::string& action) {
    const std::filesystem::path menu = folder_.path() / "menu.txt";
    std::error_code ignored;
    std::filesystem::remove(menu, ignored);
    std::ofstream(folder_.path() / "choice.txt") << "[" << id << "," << action << "]";
    callDunst(QStringLiteral("ContextMenuCall"));
    if (!waitUntil([&] { return std::filesystem::exists(menu); }, kPatience)) {
        return {};
    }
    return linesOf(menu);
}

void DunstHarness::clickNewest() {
    callDunst(QStringLiteral("NotificationAction"), {0U});
}

void DunstHarness::closeNewest() {
    callDunst(QStringLiteral("NotificationCloseLast"));
}

void DunstHarness::callDunst(const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kControlInterface, method);
    call.setArguments(arguments);
    const QDBusMessage reply =
        QDBusConnection(connectionName_).call(call, QDBus::Block, kCallTimeLimitMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        throw std::runtime_error("dunst did not answer " + method.toStdString() + ": " +
                                 reply.errorMessage().toStdString());
    }
}

}  // namespace velvane::testing
