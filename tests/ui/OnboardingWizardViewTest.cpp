/*
 * Drives the onboarding wizard through a test harness and checks what its steps show, how they are
 * laid out and where their buttons lead. A test first sets what the system will report, such as
 * installed apps, devices, authorizations or desktop files, then calls start with a language and a
 * step, and looks items up by name to compare text, colour, visibility and position. Presses that
 * ask for access are followed by settle, and steps taken directly with advance are followed by
 * render, before the items are read again. Three parameterised suites run one test body over a
 * table of cases; the other tests each follow a single scenario.
 */
#include <QQuickItem>
#include <QQuickWindow>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/ItemProperties.h"
#include "tests/ui/NamedColours.h"
#include "tests/ui/WizardHarness.h"

namespace velvane {
namespace {

using testing::textOf;
using testing::tintOf;

// The wizard's steps in the order it walks them. The three permission steps share one step name
// and differ only in their kind, so tests that need to tell them apart read permissionKindName as
// well.
constexpr auto kWelcome = OnboardingStep::welcome();
constexpr auto kCompatibility = OnboardingStep::compatibility();
constexpr auto kDesktop = OnboardingStep::permission(PermissionKind::desktop);
constexpr auto kMicrophone = OnboardingStep::permission(PermissionKind::microphone);
constexpr auto kCamera = OnboardingStep::permission(PermissionKind::camera);
constexpr auto kSummary = OnboardingStep::summary();

// GoogleTest builds a new fixture for each test, so settings made on the harness in one test do
// not reach the next.
class OnboardingWizardViewTest : public ::testing::Test {
  protected:
    // Fills the workspace with applications known only by their IDs. The name repeats the ID, so
    // an expected text such as "Zoom" for "us.zoom.Zoom" has to come from the code under test and
    // not from this list. Call it before start, as the compatibility check runs once its step is
    // on screen.
    void installVideoApps(const std::vector<std::string>& bundleIDs) {
        std::vector<InstalledApplication> installed;
        for (const std::string& id : bundleIDs) {
            installed.push_back({.bundleID = id, .name = id, .location = "/apps/" + id});
        }
        wizard.workspace.setInstalled(installed);
    }

    QQuickItem* row(const char* name) { return wizard.item(QString::fromLatin1(name)); }
    // Searches inside one row, because part names such as checkSymbol and checkTitle occur in each
    // of the check rows and a search of the whole view could not tell them apart.
    static QQuickItem* inRow(QQuickItem* row, const char* part) {
        return testing::WizardHarness::findIn(row, part);
    }

    testing::WizardHarness wizard;
};

TEST_F(OnboardingWizardViewTest, TheRootIsTheWindowsFixedSize) {
    wizard.start("en", kWelcome);
    QQuickItem* root =
        wizard.view->rootObject() ? qobject_cast<QQuickItem*>(wizard.view->rootObject()) : nullptr;
    // An ASSERT ends the test here, so the reads below never go through a null pointer.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->width(), 420);
    EXPECT_EQ(root->height(), 460);
    // The implicit size is what the root asks for and the plain size is what it was given.
    // Checking both catches a root that is merely stretched or squeezed to 420 by 460 from
    // outside.
    EXPECT_EQ(root->implicitWidth(), 420);
    EXPECT_EQ(root->implicitHeight(), 460);
}

struct DotsCase {
    const char* name;
    OnboardingStep step;
    // Index of the dot expected to be 20 wide, counted from 0 at the leading edge.
    int wide;
};

class ProgressDotsTest : public OnboardingWizardViewTest,
                         public ::testing::WithParamInterface<DotsCase> {};

// Six capsules 7 high, the current one 20 wide, the others 7, 6 apart, from the leading edge.
TEST_P(ProgressDotsTest, SixDotsWithTheCurrentOneWide) {
    wizard.start("en", GetParam().step);
    // Starts from wherever the first dot sits, so the loop checks the spacing between dots and not
    // the margin before them.
    qreal x = wizard.item(QStringLiteral("progressDot0"))->x();
    for (int i = 0; i < 6; ++i) {
        QQuickItem* dot = wizard.item(QStringLiteral("progressDot%1").arg(i));
        ASSERT_NE(dot, nullptr);
        EXPECT_EQ(dot->width(), i == GetParam().wide ? 20 : 7) << "dot " << i;
        EXPECT_EQ(dot->height(), 7);
        EXPECT_EQ(dot->x(), x) << "dot " << i;
        // Moves on by this dot's real width plus the gap. With the desktop step, where dot 2 is
        // wide, the offsets from the first dot are 0, 13, 26, 52, 65 and 78.
        x += dot->width() + 6;
    }
    // The loop proves that dots 0 to 5 exist; the absence of a dot 6 makes the count exactly six.
    EXPECT_EQ(wizard.find(QStringLiteral("progressDot6")), nullptr);
}

// The wide index follows the order of the steps, so a step added or moved in the wizard shifts the
// numbers here and the count of six in the test. The last argument turns each case's name into the
// test's suffix, which must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Steps, ProgressDotsTest,
                         ::testing::Values(DotsCase{"welcome", kWelcome, 0},
                                           DotsCase{"compatibility", kCompatibility, 1},
                                           DotsCase{"desktop", kDesktop, 2},
                                           DotsCase{"microphone", kMicrophone, 3},
                                           DotsCase{"camera", kCamera, 4},
                                           DotsCase{"summary", kSummary, 5}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(OnboardingWizardViewTest, WhileTheCheckHasNotRunTheStepSpinsAndOffersNoButton) {
    // Starting off screen holds the check back, which is the only way this test gets to see the
    // busy state; the other tests leave onScreen at its default.
    wizard.start("en", kCompatibility, /*onScreen=*/false);
    EXPECT_FALSE(wizard.vm->compatibilityKnown());
    EXPECT_TRUE(wizard.item(QStringLiteral("compatibilityBusy"))->isVisible());
    EXPECT_EQ(wizard.primaryButton(), nullptr);
    EXPECT_FALSE(wizard.item(QStringLiteral("compatibilityChecks"))->isVisible());

    // Showing the window is what triggers the check, and its result is expected as soon as this
    // call returns.
    wizard.showWindow();
    EXPECT_TRUE(wizard.vm->compatibilityKnown()) << "the check runs once the step is on screen";
    EXPECT_FALSE(wizard.item(QStringLiteral("compatibilityBusy"))->isVisible());
}

TEST_F(OnboardingWizardViewTest, AnUnsupportedSystemShowsTheWarningAndNoWayOn) {
    // Set before start, because the check reads the system when the step appears.
    wizard.system.level = 13;
    wizard.start("en", kCompatibility);
    QQuickItem* warning = wizard.item(QStringLiteral("compatibilityWarning"));
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(warning->property("symbol").toString(), "exclamationmark.triangle.fill");
    EXPECT_EQ(tintOf(warning), testing::kOrange);
    QQuickItem* failure = wizard.item(QStringLiteral("compatibilityFailure"));
    EXPECT_TRUE(failure->isVisible());
    EXPECT_EQ(textOf(failure),
              "Velvane needs a desktop session with a standard window manager. Log in to GNOME, "
              "KDE Plasma, Xfce, MATE or Cinnamon to continue.");
    // Without a primary button the user cannot leave the step, which is the point of the
    // unsupported state. The list of checks stays hidden too, so the warning stands alone.
    EXPECT_EQ(wizard.primaryButton(), nullptr);
    EXPECT_FALSE(wizard.item(QStringLiteral("compatibilityChecks"))->isVisible());
    EXPECT_TRUE(wizard.visibleNamed(QStringLiteral("progressDot1")).front()->width() == 20);
}

struct CompatibilityCase {
    const char* name;
    bool hasCamera;
    bool hasMicrophone;
    std::vector<std::string> installed;
    // Expected state of the camera and microphone row, given separately from the two inputs
    // because it is not simply both of them: a camera alone is enough.
    bool camMicOk;
    bool appsOk;
    // Names shown beside the video-call row; an empty string means that its detail label must be
    // hidden.
    QString appsDetail;
};

class SupportedSystemTest : public OnboardingWizardViewTest,
                            public ::testing::WithParamInterface<CompatibilityCase> {};

TEST_P(SupportedSystemTest, ShowsTheThreeChecksAndContinue) {
    const CompatibilityCase& c = GetParam();
    wizard.hasCamera = c.hasCamera;
    wizard.hasMicrophone = c.hasMicrophone;
    installVideoApps(c.installed);
    wizard.start("en", kCompatibility);

    EXPECT_EQ(textOf(wizard.item(QStringLiteral("compatibilityTitle"))),
              QString::fromUtf8("Your computer is perfect for this \u2728"));
    // Expected rows, built from the case. The system row is fixed as passed because this suite
    // leaves the system level alone, and only the last row can carry a detail.
    const struct {
        const char* row;
        bool ok;
        QString title;
        QString detail;
    } rows[] = {
        {"checkOS", true, "Supported desktop session", ""},
        {"checkCamMic", c.camMicOk, "Camera and microphone", ""},
        {"checkApps", c.appsOk, "Video-call apps", c.appsDetail},
    };
    for (const auto& expected : rows) {
        QQuickItem* r = row(expected.row);
        ASSERT_NE(r, nullptr);
        QQuickItem* symbol = inRow(r, "checkSymbol");
        // A failed check is shown as a grey minus and not as an error, and it does not block the
        // user: the Continue button is expected below in each case.
        EXPECT_EQ(symbol->property("symbol").toString(),
                  expected.ok ? "checkmark.circle.fill" : "minus.circle.fill")
            << expected.row;
        EXPECT_EQ(tintOf(symbol), expected.ok ? testing::kGreen : testing::kSecondary)
            << expected.row;
        EXPECT_EQ(textOf(inRow(r, "checkTitle")), expected.title);
        QQuickItem* detail = inRow(r, "checkDetail");
        // The label must be hidden when there is nothing to say, not just blank, so visibility and
        // text are checked separately.
        EXPECT_EQ(detail->isVisible(), !expected.detail.isEmpty()) << expected.row;
        EXPECT_EQ(textOf(detail), expected.detail) << expected.row;
    }
    QQuickItem* belong = wizard.item(QStringLiteral("compatibilityBelong"));
    EXPECT_EQ(textOf(belong), "You're exactly who we built Velvane for.");
    EXPECT_EQ(testing::eightBit(belong->property("color").value<QColor>()), testing::kGreen);
    EXPECT_EQ(belong->property("font").value<QFont>().weight(), QFont::Bold);
    ASSERT_NE(wizard.primaryButton(), nullptr);
    EXPECT_EQ(textOf(wizard.primaryButton()), "Continue");

    // Continue leads to the first permission step, which is the desktop one, whatever the checks
    // found.
    wizard.click(wizard.primaryButton());
    EXPECT_EQ(wizard.vm->stepName(), "permission");
    EXPECT_EQ(wizard.vm->permissionKindName(), "desktop");
}

// In the first case Chrome is installed ahead of Zoom, yet the expected text is "Zoom · Meet": the
// order is the probe's own and not that of the installed list, and Chrome counts as Meet.
INSTANTIATE_TEST_SUITE_P(
    Results, SupportedSystemTest,
    ::testing::Values(
        CompatibilityCase{"ZoomAndMeetInTheProbesOrder",
                          true,
                          true,
                          {"google-chrome", "us.zoom.Zoom"},
                          true,
                          true,
                          QString::fromUtf8("Zoom \u00b7 Meet")},
        CompatibilityCase{"NoVideoAppGivesTheMinusAndNoDetail", true, true, {}, true, false, ""},
        CompatibilityCase{
            "ACameraWithoutMicrophoneIsEnough", true, false, {"us.zoom.Zoom"}, true, true, "Zoom"},
        CompatibilityCase{"NeitherCameraNorMicrophone", false, false, {}, false, false, ""}),
    [](const auto& c) { return std::string(c.param.name); });

struct PermissionCase {
    const char* name;
    OnboardingStep step;
    // What the system answers: the microphone's and the camera's authorization.
    AudioAuthorizationStatus microphone;
    // Like the microphone's, this is only the answer given when access is asked for. In the
    // MicrophoneNotRequested case the microphone is authorized and the step still offers Allow,
    // since nothing has been asked yet.
    CameraAuthorizationStatus camera;
    // Whether the test presses Allow before it looks at the step.
    bool request;
    const char* text;
    QColor textColour;
    // Label of the main button after the optional request. It is "Continue" after a denial as
    // well, so a refusal does not trap the user on the step.
    const char* button;
    // Governs both the hint and the button that opens the settings; the two appear and disappear
    // together.
    bool deniedHint;
    // Name of the one preview item that may be visible; the others must be hidden.
    const char* preview;
};

class PermissionStepTest : public OnboardingWizardViewTest,
                           public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(PermissionStepTest, ShowsTheTextButtonsAndPreviewOfItsStatus) {
    const PermissionCase& c = GetParam();
    // The answers have to be in place before the step starts and Allow is pressed, as the request
    // reads them.
    wizard.microphone.setAuthorization(c.microphone);
    wizard.camera.setAuthorization(c.camera);
    wizard.start("en", c.step);
    if (c.request) {
        // Guards the click: if the button already said "Continue", pressing it would leave the
        // step and the later checks would look at the wrong one.
        ASSERT_EQ(textOf(wizard.primaryButton()), "Allow");
        wizard.click(wizard.primaryButton());
        wizard.settle();
    }
    QQuickItem* text = wizard.item(QStringLiteral("permissionText"));
    EXPECT_EQ(textOf(text), QString::fromUtf8(c.text));
    EXPECT_EQ(testing::eightBit(text->property("color").value<QColor>()), c.textColour);
    ASSERT_NE(wizard.primaryButton(), nullptr);
    EXPECT_EQ(textOf(wizard.primaryButton()), c.button);
    EXPECT_EQ(wizard.item(QStringLiteral("openSettingsButton"))->isVisible(), c.deniedHint);
    QQuickItem* hint = wizard.item(QStringLiteral("deniedHint"));
    EXPECT_EQ(hint->isVisible(), c.deniedHint);
    // Text and colour of the hint are checked in each case, even while it is hidden.
    EXPECT_EQ(textOf(hint), "Access denied. Allow it in Settings, then retry.");
    EXPECT_EQ(testing::eightBit(hint->property("color").value<QColor>()), testing::kOrange);
    for (const char* preview : {"desktopIllustration", "micPlaceholder", "audioLevelBar",
                                "cameraPlaceholder", "cameraPreview"}) {
        // Compares as std::string because two const char pointers would be compared by address and
        // not by content.
        EXPECT_EQ(wizard.item(QString::fromLatin1(preview))->isVisible(),
                  std::string(preview) == c.preview)
            << preview;
    }
    QQuickItem* box = wizard.item(QStringLiteral("previewBox"));
    // The box keeps a 16:9 shape, about 1.778, with a small tolerance for rounding in its size.
    EXPECT_NEAR(box->width() / box->height(), 16.0 / 9.0, 0.01);

    if (c.deniedHint) {
        wizard.click(wizard.item(QStringLiteral("openSettingsButton")));
        // One press opens exactly one link. Nothing else in this test opens any, so the total can
        // be checked.
        EXPECT_EQ(wizard.links.opened().size(), 1u);
    }
    // Taken before the last press, to tell whether that press moves on or stays.
    const QString stepBefore = wizard.vm->permissionKindName();
    wizard.click(wizard.primaryButton());
    wizard.settle();
    if (std::string(c.button) == "Continue") {
        // Joins kind and step name so that either change counts as moving on. From the microphone
        // step "microphonepermission" becomes "camerapermission"; from the camera step the step
        // name turns to "summary", which differs whatever the kind then reads.
        EXPECT_NE(wizard.vm->permissionKindName() + wizard.vm->stepName(),
                  stepBefore + "permission")
            << "Continue moves on";
    } else {
        EXPECT_EQ(wizard.vm->permissionKindName(), stepBefore) << "Allow asks, stays";
    }
}

using Mic = AudioAuthorizationStatus;
using Cam = CameraAuthorizationStatus;
// Local copies that keep the table below short. The header's inline constants are defined earlier
// in this source, so they are initialised before these copies are made.
const QColor kGreen = testing::kGreen;
const QColor kSecondary = testing::kSecondary;

// A denied case keeps the text, colour and placeholder of a step not yet asked and differs from it
// by its button and hint. The desktop step has no authorization column, since its two cases differ
// only in whether Allow was pressed, and it shows the same illustration before and after.
INSTANTIATE_TEST_SUITE_P(
    Statuses, PermissionStepTest,
    ::testing::Values(
        PermissionCase{"DesktopNotRequested", kDesktop, Mic::authorized, Cam::authorized, false,
                       "So we can hide your desktop files when you share. First, allow access.",
                       kSecondary, "Allow", false, "desktopIllustration"},
        PermissionCase{"DesktopGranted", kDesktop, Mic::authorized, Cam::authorized, true,
                       "Ready to hide your desktop", kGreen, "Continue", false,
                       "desktopIllustration"},
        PermissionCase{"MicrophoneNotRequested", kMicrophone, Mic::authorized, Cam::authorized,
                       false, "We make sure you're heard — and nothing leaks. First, allow access.",
                       kSecondary, "Allow", false, "micPlaceholder"},
        PermissionCase{"MicrophoneGranted", kMicrophone, Mic::authorized, Cam::authorized, true,
                       "We hear you loud and clear", kGreen, "Continue", false, "audioLevelBar"},
        PermissionCase{"MicrophoneDenied", kMicrophone, Mic::denied, Cam::authorized, true,
                       "We make sure you're heard — and nothing leaks. First, allow access.",
                       kSecondary, "Continue", true, "micPlaceholder"},
        PermissionCase{"CameraGranted", kCamera, Mic::authorized, Cam::authorized, true,
                       "Camera access OK — that's how they'll see you", kGreen, "Continue", false,
                       "cameraPreview"},
        PermissionCase{"CameraDenied", kCamera, Mic::authorized, Cam::denied, true,
                       "So you see how you look before you walk in. Nothing is recorded. First, "
                       "allow access.",
                       kSecondary, "Continue", true, "cameraPlaceholder"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(OnboardingWizardViewTest, ThePreviewsShowTheirSymbolsAndTheCameraMirrored) {
    wizard.start("en", kMicrophone);
    EXPECT_EQ(wizard.item(QStringLiteral("micPlaceholder"))->property("symbol").toString(),
              "mic.fill");
    // Moves on without pressing Allow, so the camera step is reached with no access asked for.
    wizard.vm->advance();
    wizard.render();
    EXPECT_EQ(wizard.item(QStringLiteral("cameraPlaceholder"))->property("symbol").toString(),
              "camera.fill");
    // Read as a property without asking for visibility: the item exists on the step while the
    // placeholder is what the user sees.
    EXPECT_TRUE(wizard.item(QStringLiteral("cameraPreview"))->property("mirrored").toBool());
}

TEST_F(OnboardingWizardViewTest, ANewPermissionKindIsAFreshView) {
    wizard.start("en", kDesktop);
    // The parent of the preview box stands for the whole permission view. After the step changes
    // this pointer is only compared and never followed, because the old view may be gone by then.
    QQuickItem* desktopView = wizard.item(QStringLiteral("previewBox"))->parentItem();
    wizard.vm->advance();
    wizard.render();
    // A different parent shows that the view was built anew for the new kind and not reused, so no
    // state of the desktop step can carry over.
    EXPECT_NE(wizard.item(QStringLiteral("previewBox"))->parentItem(), desktopView);
    EXPECT_TRUE(wizard.item(QStringLiteral("micPlaceholder"))->isVisible());
}

TEST_F(OnboardingWizardViewTest, TheSummaryCountsTheDesktopFilesAndFinishes) {
    for (int i = 0; i < 12; ++i) {
        // The temporary stream closes at the end of the statement, so each file is on disk before
        // the wizard starts.
        std::ofstream(wizard.desktopFolder.path() / ("file" + std::to_string(i))) << "x";
    }
    wizard.start("en", kDesktop);
    // Grants desktop access first; the three advances after it pass the microphone and camera
    // steps and end on the summary.
    wizard.click(wizard.primaryButton());
    wizard.settle();
    wizard.vm->advance();
    wizard.vm->advance();
    wizard.vm->advance();
    wizard.render();
    ASSERT_EQ(wizard.vm->stepName(), "summary");
    EXPECT_EQ(textOf(wizard.item(QStringLiteral("summaryTitle"))),
              QString::fromUtf8("Access validated \u2713"));
    const char* rows[] = {"summaryDesktop", "summaryMic", "summaryCam"};
    const QString texts[] = {QString::fromUtf8("Desktop \u00b7 12 files to hide"),
                             QString::fromUtf8("Microphone \u00b7 level detected"),
                             QString::fromUtf8("Camera \u00b7 preview active")};
    for (int i = 0; i < 3; ++i) {
        QQuickItem* r = row(rows[i]);
        EXPECT_TRUE(r->isVisible());
        EXPECT_EQ(textOf(r), texts[i]);
        EXPECT_EQ(tintOf(inRow(r, "summarySymbol")), testing::kGreen);
    }
    bool finished = false;
    // The callback holds a reference to a local variable, so it must not be called after this test
    // body ends. It is set just before the last press, which is the one meant to fire it.
    wizard.vm->onFinish = [&] { finished = true; };
    EXPECT_EQ(textOf(wizard.primaryButton()), "Start using Velvane");
    wizard.click(wizard.primaryButton());
    EXPECT_TRUE(finished);
}

// A count chosen to select a particular plural form in its language.
struct SummaryCountCase {
    const char* lang;
    int files;
    const char* expected;
};

TEST_F(OnboardingWizardViewTest, TheSummaryCountReadsInThePluralFormOfTheLanguage) {
    // English 1 takes the singular, and Russian 2 takes the form used for small counts. Arabic 2
    // takes the dual, where the noun itself says "two", so the expected text has no digit.
    const SummaryCountCase cases[] = {
        {"en", 1, "Desktop \u00b7 1 file to hide"},
        {"ru", 2, "Рабочий стол \u00b7 2 файла к скрытию"},
        {"ar", 2, "سطح المكتب \u00b7 ملفان للإخفاء"},
    };
    for (const SummaryCountCase& c : cases) {
        // Each case needs its own desktop folder and a wizard that has not asked for access yet;
        // otherwise the first press could be Continue and the three advances would overshoot.
        testing::WizardHarness harness;
        for (int i = 0; i < c.files; ++i) {
            std::ofstream(harness.desktopFolder.path() / ("file" + std::to_string(i))) << "x";
        }
        harness.start(c.lang, kDesktop);
        harness.click(harness.primaryButton());
        harness.settle();
        // From desktop through microphone and camera to the summary.
        for (int i = 0; i < 3; ++i) {
            harness.vm->advance();
        }
        harness.render();
        ASSERT_EQ(harness.vm->stepName(), "summary") << c.lang;
        EXPECT_EQ(textOf(harness.item(QStringLiteral("summaryDesktop"))),
                  QString::fromUtf8(c.expected))
            << c.lang;
    }
}

// The leading edge is on the right: the first dot, the row symbols and the start of the
// gradient sit there, the desktop icons at the top left.
TEST_F(OnboardingWizardViewTest, ArabicIsLaidOutRightToLeft) {
    installVideoApps({"us.zoom.Zoom"});
    wizard.start("ar", kCompatibility);
    EXPECT_GT(wizard.item(QStringLiteral("progressDot0"))->x(),
              wizard.item(QStringLiteral("progressDot5"))->x());
    QQuickItem* osRow = row("checkOS");
    // Scene coordinates put both items on one scale, since x alone is relative to each item's own
    // parent.
    EXPECT_GT(inRow(osRow, "checkSymbol")->mapToScene({0, 0}).x(),
              inRow(osRow, "checkTitle")->mapToScene({0, 0}).x());

    wizard.vm->advance();
    wizard.render();
    QQuickItem* icons = wizard.item(QStringLiteral("desktopIcons"));
    QQuickItem* box = wizard.item(QStringLiteral("previewBox"));
    // The icons' top left corner in the box's coordinates, so the result does not depend on where
    // the box sits in the window.
    const QPointF corner = icons->mapToItem(box, QPointF(0, 0));
    EXPECT_EQ(corner, QPointF(14, 14));

    // Runs the same harness again in English as the counterpart. The items are looked up afresh
    // and not kept from the Arabic run.
    wizard.start("en", kDesktop);
    icons = wizard.item(QStringLiteral("desktopIcons"));
    box = wizard.item(QStringLiteral("previewBox"));
    // Here the icons hug the right side, so their top right corner is measured: 14 in from the
    // box's right edge and 14 down, the mirror image of the Arabic case.
    const QPointF topRight = icons->mapToItem(box, QPointF(icons->width(), 0));
    EXPECT_EQ(topRight, QPointF(box->width() - 14, 14));
    EXPECT_GT(wizard.item(QStringLiteral("progressDot5"))->x(),
              wizard.item(QStringLiteral("progressDot0"))->x());
}

// Tab brings the focus, with its ring, to the step's button; Return and Space press it.
TEST_F(OnboardingWizardViewTest, TheWholeWizardCanBeWalkedWithTheKeyboard) {
    installVideoApps({"us.zoom.Zoom"});
    std::ofstream(wizard.desktopFolder.path() / "notes.txt") << "x";
    bool finished = false;
    wizard.start("en", kWelcome);
    wizard.vm->onFinish = [&] { finished = true; };
    // Each permission step takes two presses, one for Allow and one for Continue, which with
    // welcome, compatibility and summary makes nine. Key_Enter is the keypad's key, so it is
    // covered beside Return and Space.
    const Qt::Key presses[] = {Qt::Key_Return, Qt::Key_Space, Qt::Key_Space,
                               Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space,
                               Qt::Key_Return, Qt::Key_Space, Qt::Key_Return};
    // Where the wizard stands after each press. A repeated entry is a press that asked for access
    // and stayed, except the last, where finishing leaves the step at the summary.
    const char* after[] = {"compatibility",
                           "permission/desktop",
                           "permission/desktop",
                           "permission/microphone",
                           "permission/microphone",
                           "permission/camera",
                           "permission/camera",
                           "summary",
                           "summary"};
    for (std::size_t i = 0; i < std::size(presses); ++i) {
        // Fetched again for each press, because the previous one may have replaced the step and
        // its button.
        QQuickItem* button = wizard.primaryButton();
        ASSERT_NE(button, nullptr) << "press " << i;
        // Focus alone is not enough: visualFocus tells that it came from the keyboard, which is
        // when the ring is due. The limit of three tabs keeps a button that cannot be reached from
        // looping forever and leaves the failure to the check below.
        for (int tabs = 0;
             tabs < 3 && !(button->hasActiveFocus() && button->property("visualFocus").toBool());
             ++tabs) {
            wizard.pressKey(Qt::Key_Tab);
        }
        ASSERT_TRUE(button->hasActiveFocus()) << "press " << i;
        EXPECT_TRUE(testing::WizardHarness::findIn(button, "focusRing")->isVisible());
        wizard.pressKey(presses[i]);
        wizard.settle();
        // Adds the kind only on permission steps, so the three of them can be told apart in the
        // expected list.
        const QString where = wizard.vm->stepName() == "permission"
                                  ? "permission/" + wizard.vm->permissionKindName()
                                  : wizard.vm->stepName();
        EXPECT_EQ(where, after[i]) << "press " << i;
    }
    EXPECT_TRUE(finished);
}

TEST_F(OnboardingWizardViewTest, AClickLeavesNoFocusRingOnTheNextStep) {
    wizard.start("en", kWelcome);
    wizard.click(wizard.primaryButton());
    wizard.settle();
    ASSERT_EQ(wizard.vm->stepName(), "compatibility");
    QQuickItem* button = wizard.primaryButton();
    ASSERT_NE(button, nullptr);
    // The button pressed on the welcome step had the mouse's attention, and neither its focus nor
    // a ring may pass to the button that takes its place.
    EXPECT_FALSE(button->hasActiveFocus());
    EXPECT_FALSE(testing::WizardHarness::findIn(button, "focusRing")->isVisible());
}

}  // namespace
}  // namespace velvane
