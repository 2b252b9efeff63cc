#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/notifications/Notifier.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/RecordingNotificationCenter.h"

namespace velvane {

void PrintTo(const NotificationRequest& request, std::ostream* out) {
    *out << "{identifier \"" << request.identifier << "\", title \"" << request.title
         << "\", body \"" << request.body << "\", category \"" << request.categoryIdentifier
         << "\", userInfo {";
    for (const auto& [key, value] : request.userInfo) {
        *out << " \"" << key << "\": \"" << value << "\"";
    }
    *out << " }}";
}

void PrintTo(const NotificationCategory& category, std::ostream* out) {
    *out << "{" << category.identifier << ":";
    for (const NotificationAction& action : category.actions) {
        *out << " " << action.identifier << " \"" << action.title << "\"";
    }
    *out << "}";
}

namespace {

using Calls = std::vector<std::string>;
using Categories = std::vector<NotificationCategory>;

// A failing case of a table names itself.
template <typename Case>
requires requires(const Case& table) {
    table.name;
}
void PrintTo(const Case& table, std::ostream* out) {
    *out << table.name;
}

bool isUuid(const std::string& text) {
    return !QUuid::fromString(QString::fromStdString(text)).isNull();
}

class NotifierTest : public ::testing::Test {
  protected:
    NotifierTest() {
        notifier->languageProvider = [this] { return language; };
        QObject::connect(notifier.get(), &Notifier::undoRequested,
                         [this] { outcomes.push_back("undo"); });
        QObject::connect(notifier.get(), &Notifier::revealRequested,
                         [this](const std::string& bundleID) {
                             outcomes.push_back("reveal(" + bundleID + ")");
                         });
    }

    testing::RecordingNotificationCenter center;
    std::unique_ptr<Notifier> notifier = std::make_unique<Notifier>(center, true);
    std::string language = "en";
    std::vector<std::string> outcomes;
};

// The notices: what each one posts, in two languages at least.

struct NoticeCase {
    std::string name;
    std::string language;
    std::function<void(Notifier&)> post;
    Calls calls;
    // None for a fresh unique identifier.
    std::optional<std::string> identifier;
    NotificationRequest request;
};

class NotifierNoticeTest : public NotifierTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(NotifierNoticeTest, PostsTheNoticeInTheCurrentLanguage) {
    const NoticeCase& notice = GetParam();
    language = notice.language;
    notice.post(*notifier);
    EXPECT_EQ(center.calls(), notice.calls);
    ASSERT_EQ(center.requests().size(), 1U);
    NotificationRequest posted = center.requests().front();
    if (notice.identifier) {
        EXPECT_EQ(posted.identifier, *notice.identifier);
    } else {
        EXPECT_TRUE(isUuid(posted.identifier)) << posted.identifier;
    }
    posted.identifier.clear();
    EXPECT_EQ(posted, notice.request);
}

void activated(Notifier& notifier) {
    notifier.notifyActivated();
}

// Through the interface the privacy actions post with.
void prompt(Notifier& notifier) {
    static_cast<PrivacyNotices&>(notifier).notifyPrompt();
}

void rehiddenTelegram(Notifier& notifier) {
    static_cast<PrivacyNotices&>(notifier).notifyRehidden("Telegram", "org.telegram.desktop");
}

const Calls registerAndAdd{"setCategories", "add"};
const NotificationRequest::UserInfo telegramInfo{{"bundleID", "org.telegram.desktop"}};

INSTANTIATE_TEST_SUITE_P(
    Notices, NotifierNoticeTest,
    ::testing::Values(
        NoticeCase{"ActivatedEnglish",
                   "en",
                   activated,
                   registerAndAdd,
                   std::nullopt,
                   {.title = "Privacy mode on",
                    .body = "Detected possible screen sharing.",
                    .categoryIdentifier = "VELVANE_ACTIVATED"}},
        NoticeCase{"ActivatedSpanish",
                   "es",
                   activated,
                   registerAndAdd,
                   std::nullopt,
                   {.title = "Modo privacidad activado",
                    .body = "Se detectó que podrías estar compartiendo pantalla.",
                    .categoryIdentifier = "VELVANE_ACTIVATED"}},
        NoticeCase{"PromptEnglish",
                   "en",
                   prompt,
                   {"add"},
                   std::nullopt,
                   {.title = "Going to share your screen?",
                    .body = "Press your shortcut to turn on privacy mode."}},
        NoticeCase{"PromptFrench",
                   "fr",
                   prompt,
                   {"add"},
                   std::nullopt,
                   {.title = "Vous allez partager votre écran\u202F?",
                    .body = "Appuyez sur votre raccourci pour activer le mode privé."}},
        NoticeCase{"RehiddenEnglish",
                   "en",
                   rehiddenTelegram,
                   registerAndAdd,
                   "rehidden.org.telegram.desktop",
                   {.title = "Hidden by Velvane",
                    .body = "Telegram stays hidden because Velvane privacy mode is active.",
                    .categoryIdentifier = "VELVANE_REHIDDEN",
                    .userInfo = telegramInfo}},
        NoticeCase{"RehiddenArabic",
                   "ar",
                   rehiddenTelegram,
                   registerAndAdd,
                   "rehidden.org.telegram.desktop",
                   {.title = "أخفاه Velvane",
                    // The Latin name is isolated so that it cannot turn the line around.
                    .body = "\u200F\u2068Telegram\u2069 يظل مخفيًا لأن وضع الخصوصية في Velvane "
                            "مفعّل.",
                    .categoryIdentifier = "VELVANE_REHIDDEN",
                    .userInfo = telegramInfo}},
        NoticeCase{"UnknownLanguageIsEnglish",
                   "de",
                   rehiddenTelegram,
                   registerAndAdd,
                   "rehidden.org.telegram.desktop",
                   {.title = "Hidden by Velvane",
                    .body = "Telegram stays hidden because Velvane privacy mode is active.",
                    .categoryIdentifier = "VELVANE_REHIDDEN",
                    .userInfo = telegramInfo}}),
    testing::CaseName());

// The categories, with the action titles of the current language.

struct CategoriesCase {
    std::string name;
    std::string language;
    std::string undo;
    std::string reveal;
};

class NotifierCategoriesTest : public NotifierTest,
                               public ::testing::WithParamInterface<CategoriesCase> {};

TEST_P(NotifierCategoriesTest, RegistersUndoAndRevealTitledInTheCurrentLanguage) {
    language = GetParam().language;
    notifier->registerCategories();
    ASSERT_EQ(center.categorySets().size(), 1U);
    EXPECT_EQ(center.categorySets().front(),
              (Categories{{"VELVANE_ACTIVATED", {{"VELVANE_UNDO", GetParam().undo}}},
                          {"VELVANE_REHIDDEN", {{"VELVANE_REVEAL", GetParam().reveal}}}}));
    EXPECT_TRUE(center.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, NotifierCategoriesTest,
                         ::testing::Values(CategoriesCase{"English", "en", "Undo", "Reveal"},
                                           CategoriesCase{"Spanish", "es", "Deshacer", "Mostrar"},
                                           CategoriesCase{"French", "fr", "Annuler", "Afficher"}),
                         testing::CaseName());

TEST_F(NotifierTest, TheNextNoticeAfterALanguageSwitchRenewsItsActionTitles) {
    notifier->notifyActivated();
    language = "es";
    notifier->notifyActivated();
    ASSERT_EQ(center.categorySets().size(), 2U);
    EXPECT_EQ(center.categorySets()[1][0].actions,
              (std::vector<NotificationAction>{{"VELVANE_UNDO", "Deshacer"}}));
    ASSERT_EQ(center.requests().size(), 2U);
    EXPECT_EQ(center.requests()[0].title, "Privacy mode on");
    EXPECT_EQ(center.requests()[1].title, "Modo privacidad activado");
}

TEST_F(NotifierTest, RehiddenNoticesOfOneApplicationShareAnIdentifierAndTheOthersNever) {
    notifier->notifyRehidden("Telegram", "org.telegram.desktop");
    notifier->notifyRehidden("Telegram", "org.telegram.desktop");
    notifier->notifyRehidden("Signal", "org.signal.Signal");
    notifier->notifyActivated();
    notifier->notifyActivated();
    notifier->notifyPrompt();
    notifier->notifyPrompt();
    std::vector<std::string> identifiers;
    for (const NotificationRequest& request : center.requests()) {
        identifiers.push_back(request.identifier);
    }
    ASSERT_EQ(identifiers.size(), 7U);
    EXPECT_EQ(identifiers[0], "rehidden.org.telegram.desktop");
    EXPECT_EQ(identifiers[1], "rehidden.org.telegram.desktop");
    EXPECT_EQ(identifiers[2], "rehidden.org.signal.Signal");
    const std::set<std::string> distinct(identifiers.begin() + 2, identifiers.end());
    EXPECT_EQ(distinct.size(), 5U);
}

// The responses.

struct ResponseCase {
    std::string name;
    std::string action;
    std::string category;
    NotificationRequest::UserInfo userInfo;
    std::vector<std::string> outcomes;
};

class NotifierResponseTest : public NotifierTest,
                             public ::testing::WithParamInterface<ResponseCase> {};

TEST_P(NotifierResponseTest, TurnsTheResponseIntoItsCallback) {
    const ResponseCase& response = GetParam();
    center.respond({.actionIdentifier = response.action,
                    .request = {.identifier = "any",
                                .categoryIdentifier = response.category,
                                .userInfo = response.userInfo}});
    EXPECT_EQ(outcomes, response.outcomes);
}

const std::string bodyClick = NotificationResponse::defaultActionIdentifier;
const std::string dismissal = NotificationResponse::dismissActionIdentifier;
const std::vector<std::string> revealTelegram{"reveal(org.telegram.desktop)"};

INSTANTIATE_TEST_SUITE_P(
    Rules, NotifierResponseTest,
    ::testing::Values(
        ResponseCase{"UndoOnActivated", "VELVANE_UNDO", "VELVANE_ACTIVATED", {}, {"undo"}},
        ResponseCase{
            "UndoWhateverTheCategory", "VELVANE_UNDO", "VELVANE_REHIDDEN", telegramInfo, {"undo"}},
        ResponseCase{"RevealOnRehidden", "VELVANE_REVEAL", "VELVANE_REHIDDEN", telegramInfo,
                     revealTelegram},
        ResponseCase{"RevealWithoutBundleID", "VELVANE_REVEAL", "VELVANE_REHIDDEN", {}, {}},
        ResponseCase{"RevealUnderAnotherKey",
                     "VELVANE_REVEAL",
                     "VELVANE_REHIDDEN",
                     {{"bundle", "org.telegram.desktop"}},
                     {}},
        ResponseCase{"BodyClickOnRehiddenReveals", bodyClick, "VELVANE_REHIDDEN", telegramInfo,
                     revealTelegram},
        ResponseCase{"BodyClickOnRehiddenWithoutBundleID", bodyClick, "VELVANE_REHIDDEN", {}, {}},
        ResponseCase{"BodyClickOnActivated", bodyClick, "VELVANE_ACTIVATED", telegramInfo, {}},
        ResponseCase{"BodyClickOnPrompt", bodyClick, "", {}, {}},
        ResponseCase{"DismissRehidden", dismissal, "VELVANE_REHIDDEN", telegramInfo, {}},
        ResponseCase{"DismissActivated", dismissal, "VELVANE_ACTIVATED", {}, {}},
        ResponseCase{"OtherAction", "VELVANE_OTHER", "VELVANE_REHIDDEN", telegramInfo, {}}),
    testing::CaseName());

TEST_F(NotifierTest, ResponsesThatNobodyListensToDoNothing) {
    notifier = std::make_unique<Notifier>(center, true);
    center.respond({.actionIdentifier = "VELVANE_UNDO"});
    center.respond(
        {.actionIdentifier = "VELVANE_REVEAL",
         .request = {.categoryIdentifier = "VELVANE_REHIDDEN", .userInfo = telegramInfo}});
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(NotifierTest, ResponsesAfterTheNotifierIsGoneDoNothing) {
    ASSERT_TRUE(center.hasResponseHandler());
    notifier.reset();
    center.respond({.actionIdentifier = "VELVANE_UNDO"});
    EXPECT_TRUE(outcomes.empty());
}

// Permission.

TEST_F(NotifierTest, AuthorizationCompletesOnceWhenTheCentreAnswersWhateverTheAnswer) {
    int completions = 0;
    notifier->requestAuthorization([&] { ++completions; });
    EXPECT_EQ(center.calls(), Calls{"requestAuthorization"});
    EXPECT_EQ(completions, 0);
    center.answerAuthorizations(false);
    EXPECT_EQ(completions, 1);
    center.answerAuthorizations(true);
    EXPECT_EQ(completions, 1);
}

TEST_F(NotifierTest, AuthorizationAnsweredAfterTheNotifierIsGoneCompletesNothing) {
    int completions = 0;
    notifier->requestAuthorization([&] { ++completions; });
    notifier.reset();
    center.answerAuthorizations(true);
    EXPECT_EQ(completions, 0);
}

// Without its application ID or a session bus.

TEST(DisabledNotifierTest, PostsRegistersAndAsksNothingAndHearsNoResponse) {
    testing::RecordingNotificationCenter center;
    Notifier notifier(center, false);
    EXPECT_FALSE(notifier.enabled());
    int completions = 0;
    notifier.registerCategories();
    notifier.notifyActivated();
    notifier.notifyPrompt();
    notifier.notifyRehidden("Telegram", "org.telegram.desktop");
    notifier.requestAuthorization([&] { ++completions; });
    center.answerAuthorizations(true);
    EXPECT_EQ(center.calls(), Calls{});
    EXPECT_FALSE(center.hasResponseHandler());
    EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace velvane
