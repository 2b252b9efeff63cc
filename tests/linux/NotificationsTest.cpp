// Velvane's notices over org.freedesktop.Notifications on a private session bus: with a
// notification server of the test's own, which records every call exactly and sends the user's
// answers, and with dunst on a private X display, whose context menu and clicks a test drives
// as a user would.
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/notifications/Notifier.h"
#include "platform/linux/dbus/FreedesktopNotificationCenter.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/harness/DunstHarness.h"
#include "tests/support/harness/SessionBusHarness.h"
#include "tests/support/harness/TestNotificationServer.h"
#include "tests/support/harness/WaitUntil.h"
#include "tests/support/harness/XServerHarness.h"

namespace velvane {
namespace {

using testing::TestNotificationServer;
using testing::waitUntil;
using Answering = TestNotificationServer::Answering;
using SteadyClock = std::chrono::steady_clock;
using Outcomes = std::vector<std::string>;

// A failing case of a table names itself.
template <typename Case>
requires requires(const Case& table) {
    table.name;
}
void PrintTo(const Case& table, std::ostream* out) {
    *out << table.name;
}

constexpr std::chrono::milliseconds kTimeLimit{1000};
constexpr std::chrono::seconds kPatience{10};
const QStringList kWithActions{QStringLiteral("actions"), QStringLiteral("body")};
const QStringList kWithoutActions{QStringLiteral("body")};
const std::string kTelegram = "org.telegram.desktop";
const std::string kTelegramReveal = "reveal(org.telegram.desktop)";
const std::string kFence = "app.velvane.TestFence";

// A Notify call on one line: application, replaced id, icon, summary, body, actions, hints and
// expiry, so that a difference shows at a glance.
std::string describe(const testing::ReceivedNotice& notice) {
    QStringList hints;
    for (auto hint = notice.hints.begin(); hint != notice.hints.end(); ++hint) {
        hints << hint.key() + QLatin1Char('=') + hint.value().toString();
    }
    return QStringLiteral("%1|%2|%3|%4|%5|[%6]|{%7}|%8")
        .arg(notice.appName)
        .arg(notice.replacesID)
        .arg(notice.appIcon, notice.summary, notice.body, notice.actions.join(QLatin1Char(',')),
             hints.join(QLatin1Char(',')))
        .arg(notice.expireTimeout)
        .toStdString();
}

void postActivated(Notifier& notifier) {
    notifier.notifyActivated();
}

void postRehiddenTelegram(Notifier& notifier) {
    notifier.notifyRehidden("Telegram", kTelegram);
}

// The session bus of each test, without a display, so that the bus cannot start the system's
// own notification server (dunst, when it is installed) when a test has none.
class NotificationBusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing::SessionBusHarness::available()) {
            GTEST_SKIP() << "dbus-daemon is not installed (see VELVANE_NOTIFICATION_TEST_PACKAGES)";
        }
        bus = std::make_unique<testing::SessionBusHarness>();
        center = std::make_unique<FreedesktopNotificationCenter>(bus->address(), kTimeLimit);
        ASSERT_TRUE(center->connected());
    }

    void startServer(const QStringList& capabilities = kWithActions) {
        server = std::make_unique<TestNotificationServer>(bus->address(), capabilities);
    }

    // Waits until the server has received this many notices; the last one.
    const testing::ReceivedNotice& received(std::size_t count) {
        EXPECT_TRUE(waitUntil([&] { return server->notices().size() >= count; }, kPatience))
            << "the server received " << server->notices().size() << " notices";
        static const testing::ReceivedNotice none;
        return server->notices().size() >= count ? server->notices()[count - 1] : none;
    }

    testing::ScopedEnvironment noDisplay{"DISPLAY", std::nullopt};
    testing::ScopedEnvironment noWaylandDisplay{"WAYLAND_DISPLAY", std::nullopt};
    std::unique_ptr<testing::SessionBusHarness> bus;
    std::unique_ptr<TestNotificationServer> server;
    std::unique_ptr<FreedesktopNotificationCenter> center;
};

// The notifier over the centre, as Velvane uses them.
class FreedesktopNotificationsTest : public NotificationBusTest {
  protected:
    void SetUp() override {
        NotificationBusTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        notifier = std::make_unique<Notifier>(*center, center->connected());
        notifier->languageProvider = [this] { return language; };
        QObject::connect(notifier.get(), &Notifier::undoRequested,
                         [this] { outcomes.push_back("undo"); });
        QObject::connect(notifier.get(), &Notifier::revealRequested, [this](const std::string& id) {
            outcomes.push_back("reveal(" + id + ")");
        });
    }

    void TearDown() override { notifier.reset(); }

    // Returns once every answer the server sent before has reached the notifier: the server's
    // signals come in order, so when a Reveal picked now arrives, the earlier ones have too.
    void settle() {
        const std::size_t count = server->notices().size() + 1;
        notifier->notifyRehidden("Fence", kFence);
        const uint id = received(count).id;
        ASSERT_NE(id, 0U);
        server->invokeAction(id, QStringLiteral("VELVANE_REVEAL"));
        ASSERT_TRUE(waitUntil(
            [&] { return !outcomes.empty() && outcomes.back() == "reveal(" + kFence + ")"; },
            kPatience));
        outcomes.pop_back();
    }

    std::unique_ptr<Notifier> notifier;
    std::string language = "en";
    Outcomes outcomes;
};

TEST_F(FreedesktopNotificationsTest, SendsEachNoticeWithVelvanesNameIconAndDesktopEntry) {
    startServer();
    language = "es";
    notifier->notifyActivated();
    language = "en";
    notifier->notifyPrompt();
    postRehiddenTelegram(*notifier);
    received(3);
    std::vector<std::string> notices;
    std::transform(server->notices().begin(), server->notices().end(), std::back_inserter(notices),
                   describe);
    EXPECT_EQ(notices,
              (std::vector<std::string>{
                  "Velvane|0|app.velvane.Velvane|Modo privacidad activado|Se detectó que podrías "
                  "estar compartiendo pantalla.|[VELVANE_UNDO,Deshacer,default,]|{desktop-entry="
                  "app.velvane.Velvane}|-1",
                  "Velvane|0|app.velvane.Velvane|Going to share your screen?|Press your shortcut "
                  "to turn on privacy mode.|[]|{desktop-entry=app.velvane.Velvane}|-1",
                  "Velvane|0|app.velvane.Velvane|Hidden by Velvane|Telegram stays hidden because "
                  "Velvane privacy mode is active.|[VELVANE_REVEAL,Reveal,default,]|{desktop-"
                  "entry=app.velvane.Velvane}|-1",
              }));
    EXPECT_EQ(server->capabilityRequests(), 1);
}

TEST_F(FreedesktopNotificationsTest, AServerWithoutActionsStillShowsTheNoticeWithoutThem) {
    startServer(kWithoutActions);
    notifier->notifyActivated();
    const testing::ReceivedNotice& notice = received(1);
    EXPECT_EQ(notice.summary.toStdString(), "Privacy mode on");
    EXPECT_EQ(notice.actions, QStringList());
    EXPECT_NE(notice.id, 0U);
}

struct MarkupCase {
    std::string name;
    QStringList capabilities;
    std::string body;
};

class NotificationMarkupTest : public FreedesktopNotificationsTest,
                               public ::testing::WithParamInterface<MarkupCase> {};

TEST_P(NotificationMarkupTest, TheApplicationsNameReadsAsItIs) {
    startServer(GetParam().capabilities);
    notifier->notifyRehidden("Tom & Jerry <Beta>", "com.example.TomAndJerry");
    EXPECT_EQ(received(1).body.toStdString(), GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, NotificationMarkupTest,
    ::testing::Values(
        MarkupCase{"PlainBody", kWithActions,
                   "Tom & Jerry <Beta> stays hidden because Velvane privacy mode is active."},
        MarkupCase{"MarkupBody", kWithActions + QStringList{QStringLiteral("body-markup")},
                   "Tom &amp; Jerry &lt;Beta&gt; stays hidden because Velvane privacy mode is "
                   "active."}),
    testing::CaseName());

TEST_F(FreedesktopNotificationsTest, ANoticeForAnApplicationStillShownReplacesItsLastOne) {
    startServer();
    postRehiddenTelegram(*notifier);
    const uint first = received(1).id;
    notifier->notifyRehidden("Telegram Desktop", kTelegram);
    EXPECT_EQ(received(2).replacesID, first);
    EXPECT_EQ(server->notices()[1].body.toStdString(),
              "Telegram Desktop stays hidden because Velvane privacy mode is active.");
    EXPECT_EQ(server->shownIDs(), std::vector<uint>{first});

    // Once the user has closed it, the next one is a new notice.
    server->close(first);
    settle();
    postRehiddenTelegram(*notifier);
    EXPECT_EQ(received(4).replacesID, 0U);
}

TEST_F(FreedesktopNotificationsTest, ActivatedAndPromptNoticesNeverReplaceOneAnother) {
    startServer();
    notifier->notifyActivated();
    notifier->notifyActivated();
    notifier->notifyPrompt();
    notifier->notifyPrompt();
    received(4);
    for (const testing::ReceivedNotice& notice : server->notices()) {
        EXPECT_EQ(notice.replacesID, 0U) << describe(notice);
    }
    EXPECT_EQ(server->shownIDs().size(), 4U);
}

struct AnswerCase {
    std::string name;
    std::function<void(Notifier&)> post;
    // None for a close by the user.
    std::optional<QString> action;
    Outcomes outcomes;
};

class NotificationAnswerTest : public FreedesktopNotificationsTest,
                               public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(NotificationAnswerTest, TheUsersAnswerReachesTheNotifier) {
    startServer();
    GetParam().post(*notifier);
    const uint id = received(1).id;
    ASSERT_NE(id, 0U);
    if (GetParam().action) {
        server->invokeAction(id, *GetParam().action);
    } else {
        server->close(id);
    }
    settle();
    EXPECT_EQ(outcomes, GetParam().outcomes);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NotificationAnswerTest,
    ::testing::Values(
        AnswerCase{"UndoOnActivated", postActivated, QStringLiteral("VELVANE_UNDO"), {"undo"}},
        AnswerCase{"RevealOnRehidden",
                   postRehiddenTelegram,
                   QStringLiteral("VELVANE_REVEAL"),
                   {kTelegramReveal}},
        AnswerCase{
            "ClickOnRehidden", postRehiddenTelegram, QStringLiteral("default"), {kTelegramReveal}},
        AnswerCase{"ClickOnActivated", postActivated, QStringLiteral("default"), {}},
        AnswerCase{"CloseRehidden", postRehiddenTelegram, std::nullopt, {}}),
    testing::CaseName());

struct FailingServerCase {
    std::string name;
    Answering answering;
};

class FailingNotificationServerTest : public FreedesktopNotificationsTest,
                                      public ::testing::WithParamInterface<FailingServerCase> {};

// A silent server is given up after the time limit: first the question of its capabilities,
// then the notice itself, which the next notice for the same application waits for.
TEST_P(FailingNotificationServerTest, NeitherBlocksNorKeepsTheNextNoticeFromBeingShown) {
    startServer();
    server->answer(GetParam().answering);
    const auto start = SteadyClock::now();
    postRehiddenTelegram(*notifier);
    EXPECT_LT(SteadyClock::now() - start, kTimeLimit / 2);
    EXPECT_TRUE(waitUntil([&] { return server->notices().size() == 1; }, kTimeLimit * 3));

    server->answer(Answering::normally);
    notifier->notifyRehidden("Telegram Desktop", kTelegram);
    EXPECT_TRUE(waitUntil([&] { return server->notices().size() == 2; }, kTimeLimit * 3));
    ASSERT_EQ(server->notices().size(), 2U);
    EXPECT_EQ(server->notices()[1].replacesID, 0U);
    EXPECT_NE(server->notices()[1].id, 0U);
    EXPECT_EQ(server->notices()[1].actions,
              (QStringList{QStringLiteral("VELVANE_REVEAL"), QStringLiteral("Reveal"),
                           QStringLiteral("default"), QString()}));
}

INSTANTIATE_TEST_SUITE_P(Servers, FailingNotificationServerTest,
                         ::testing::Values(FailingServerCase{"AnsweringErrors",
                                                             Answering::withErrors},
                                           FailingServerCase{"NeverAnswering", Answering::never}),
                         testing::CaseName());

TEST_F(FreedesktopNotificationsTest, WithNoServerNothingBlocksAndTheNextNoticeOnceOneIsBackShows) {
    const auto start = SteadyClock::now();
    postRehiddenTelegram(*notifier);
    notifier->notifyActivated();
    EXPECT_LT(SteadyClock::now() - start, kTimeLimit / 2);

    startServer();
    notifier->notifyPrompt();
    EXPECT_TRUE(waitUntil(
        [&] {
            return std::any_of(server->notices().begin(), server->notices().end(),
                               [](const testing::ReceivedNotice& notice) {
                                   return notice.summary ==
                                              QLatin1String("Going to share your screen?") &&
                                          notice.id != 0;
                               });
        },
        kPatience));
}

// A restarted server gives its ids anew: an old notice's id names another notice there.
TEST_F(FreedesktopNotificationsTest, AfterTheServerRestartsItsOldIdsAreForgotten) {
    startServer();
    postRehiddenTelegram(*notifier);
    ASSERT_EQ(received(1).id, 1U);
    settle();

    server.reset();
    startServer();
    notifier->notifyActivated();
    ASSERT_EQ(received(1).id, 1U);
    server->invokeAction(1, QStringLiteral("VELVANE_UNDO"));
    ASSERT_TRUE(waitUntil([&] { return outcomes == Outcomes{"undo"}; }, kPatience));

    postRehiddenTelegram(*notifier);
    EXPECT_EQ(received(2).replacesID, 0U);
    EXPECT_EQ(server->shownIDs(), (std::vector<uint>{1, 2}));
    EXPECT_EQ(server->capabilityRequests(), 1);
}

// The centre's responses, as the notifier receives them.
class FreedesktopNotificationResponsesTest : public NotificationBusTest {
  protected:
    void SetUp() override {
        NotificationBusTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        center->setCategories({{"VELVANE_REHIDDEN", {{"VELVANE_REVEAL", "Reveal"}}}});
        center->setResponseHandler(
            [this](const NotificationResponse& response) { responses.push_back(response); });
        startServer();
    }

    NotificationRequest request(const std::string& bundleID) const {
        return {.identifier = "rehidden." + bundleID,
                .title = "Hidden by Velvane",
                .body = "stays hidden",
                .categoryIdentifier = "VELVANE_REHIDDEN",
                .userInfo = {{"bundleID", bundleID}}};
    }

    std::vector<NotificationResponse> responses;
};

TEST_F(FreedesktopNotificationResponsesTest, AnActionOrAClosedNoticeAnswersWithTheRequestAsPosted) {
    center->add(request("a"));
    const uint a = received(1).id;
    server->invokeAction(a, QStringLiteral("VELVANE_REVEAL"));
    // Picking an action closes the notice on many servers; that close is no dismissal.
    server->close(a);
    center->add(request("b"));
    server->close(received(2).id);
    ASSERT_TRUE(waitUntil([&] { return responses.size() >= 2; }, kPatience));
    EXPECT_EQ(responses, (std::vector<NotificationResponse>{
                             {"VELVANE_REVEAL", request("a")},
                             {NotificationResponse::dismissActionIdentifier, request("b")}}));
}

TEST_F(FreedesktopNotificationResponsesTest, AuthorizationIsGrantedAfterTheCallHasReturned) {
    std::optional<bool> granted;
    center->requestAuthorization([&](bool answer) { granted = answer; });
    EXPECT_EQ(granted, std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return granted.has_value(); }, kPatience));
    EXPECT_EQ(granted, true);
}

TEST(UnreachableBusNotificationsTest, NothingIsShownAndNothingBreaks) {
    FreedesktopNotificationCenter center("unix:path=/nonexistent/velvane-bus", kTimeLimit);
    EXPECT_FALSE(center.connected());
    const auto start = SteadyClock::now();
    center.add({.identifier = "rehidden.a", .categoryIdentifier = "VELVANE_REHIDDEN"});
    center.add({.identifier = "rehidden.a", .categoryIdentifier = "VELVANE_REHIDDEN"});
    EXPECT_LT(SteadyClock::now() - start, kTimeLimit / 2);
    bool answered = false;
    center.requestAuthorization([&](bool) { answered = true; });
    EXPECT_TRUE(waitUntil([&] { return answered; }, kPatience));
}

// With dunst, on a private X display.
class DunstNotificationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const auto missing = testing::XServerHarness::missingProgram()) {
            GTEST_SKIP() << *missing
                         << " is not installed (see VELVANE_NOTIFICATION_TEST_PACKAGES)";
        }
        if (!testing::DunstHarness::available() || !testing::SessionBusHarness::available()) {
            GTEST_SKIP() << "dunst or dbus-daemon is not installed (see "
                            "VELVANE_NOTIFICATION_TEST_PACKAGES)";
        }
        display = std::make_unique<testing::XServerHarness>();
        bus = std::make_unique<testing::SessionBusHarness>();
        dunst = std::make_unique<testing::DunstHarness>(bus->address());
        center = std::make_unique<FreedesktopNotificationCenter>(
            bus->address(), FreedesktopNotificationCenter::defaultCallTimeLimit);
        notifier = std::make_unique<Notifier>(*center, center->connected());
        notifier->languageProvider = [this] { return language; };
        QObject::connect(notifier.get(), &Notifier::undoRequested,
                         [this] { outcomes.push_back("undo"); });
        QObject::connect(notifier.get(), &Notifier::revealRequested, [this](const std::string& id) {
            outcomes.push_back("reveal(" + id + ")");
        });
    }

    // The notices dunst has shown, in the order it numbered them, once there are this many.
    std::vector<testing::DunstNotice> shown(std::size_t count) {
        EXPECT_TRUE(waitUntil([&] { return dunst->shown().size() >= count; }, kPatience))
            << "dunst showed " << dunst->shown().size() << " notices";
        std::vector<testing::DunstNotice> notices = dunst->shown();
        std::stable_sort(notices.begin(), notices.end(),
                         [](const auto& a, const auto& b) { return a.id < b.id; });
        notices.resize(std::max(notices.size(), count));
        return notices;
    }

    std::unique_ptr<testing::XServerHarness> display;
    std::unique_ptr<testing::SessionBusHarness> bus;
    std::unique_ptr<testing::DunstHarness> dunst;
    std::unique_ptr<FreedesktopNotificationCenter> center;
    std::unique_ptr<Notifier> notifier;
    std::string language = "en";
    Outcomes outcomes;
};

testing::DunstNotice shownByVelvane(unsigned id, std::string summary, std::string body) {
    return {id,
            "Velvane",
            std::move(summary),
            std::move(body),
            "app.velvane.Velvane",
            "app.velvane.Velvane"};
}

TEST_F(DunstNotificationsTest, ShowsEachNoticeAsVelvanesWithItsIconAndDesktopEntry) {
    language = "es";
    notifier->notifyActivated();
    language = "en";
    notifier->notifyPrompt();
    // dunst reads bodies as markup, so the name arrives escaped and is drawn as it is.
    notifier->notifyRehidden("Tom & Jerry", "com.example.TomAndJerry");
    const std::vector<testing::DunstNotice> notices = shown(3);
    ASSERT_EQ(notices.size(), 3U);
    EXPECT_EQ(
        notices,
        (std::vector<testing::DunstNotice>{
            shownByVelvane(notices[0].id, "Modo privacidad activado",
                           "Se detectó que podrías estar compartiendo pantalla."),
            shownByVelvane(notices[1].id, "Going to share your screen?",
                           "Press your shortcut to turn on privacy mode."),
            shownByVelvane(notices[2].id, "Hidden by Velvane",
                           "Tom &amp; Jerry stays hidden because Velvane privacy mode is active."),
        }));
    EXPECT_LT(notices[0].id, notices[1].id);
    EXPECT_LT(notices[1].id, notices[2].id);
    EXPECT_EQ(dunst->displayedCount(), 3U);
}

struct DunstNotificationMenuCase {
    std::string name;
    std::string language;
    std::function<void(Notifier&)> post;
    std::string action;
    std::string title;
    std::string summary;
    Outcomes outcomes;
};

class DunstNotificationMenuTest : public DunstNotificationsTest,
                                  public ::testing::WithParamInterface<DunstNotificationMenuCase> {
};

TEST_P(DunstNotificationMenuTest, OffersTheActionInTheMenuAndPickingItReachesTheNotifier) {
    const DunstNotificationMenuCase& menu = GetParam();
    language = menu.language;
    menu.post(*notifier);
    const unsigned id = shown(1).front().id;
    const std::string entry = " (" + menu.summary + ") [" + std::to_string(id) + ",";
    EXPECT_EQ(dunst->pickFromContextMenu(id, menu.action),
              (std::vector<std::string>{"#" + menu.title + entry + menu.action + "]",
                                        "#" + entry + "default]"}));
    EXPECT_TRUE(waitUntil([&] { return !outcomes.empty(); }, kPatience));
    EXPECT_EQ(outcomes, menu.outcomes);
}

INSTANTIATE_TEST_SUITE_P(Actions, DunstNotificationMenuTest,
                         ::testing::Values(DunstNotificationMenuCase{"UndoInSpanish",
                                                                     "es",
                                                                     postActivated,
                                                                     "VELVANE_UNDO",
                                                                     "Deshacer",
                                                                     "Modo privacidad activado",
                                                                     {"undo"}},
                                           DunstNotificationMenuCase{"Reveal",
                                                                     "en",
                                                                     postRehiddenTelegram,
                                                                     "VELVANE_REVEAL",
                                                                     "Reveal",
                                                                     "Hidden by Velvane",
                                                                     {kTelegramReveal}}),
                         testing::CaseName());

TEST_F(DunstNotificationsTest, ClickingAHiddenApplicationsNoticeRevealsIt) {
    postRehiddenTelegram(*notifier);
    shown(1);
    dunst->clickNewest();
    EXPECT_TRUE(waitUntil([&] { return !outcomes.empty(); }, kPatience));
    EXPECT_EQ(outcomes, Outcomes{kTelegramReveal});
}

TEST_F(DunstNotificationsTest, ANewerNoticeForTheSameApplicationReplacesTheShownOne) {
    postRehiddenTelegram(*notifier);
    const unsigned first = shown(1).front().id;
    notifier->notifyRehidden("Telegram Desktop", kTelegram);
    const std::vector<testing::DunstNotice> notices = shown(2);
    EXPECT_EQ(notices[1].id, first);
    EXPECT_EQ(notices[1].body,
              "Telegram Desktop stays hidden because Velvane privacy mode is active.");
    EXPECT_EQ(dunst->displayedCount(), 1U);

    notifier->notifyActivated();
    notifier->notifyActivated();
    shown(4);
    EXPECT_EQ(dunst->displayedCount(), 3U);
}

}  // namespace
}  // namespace velvane
