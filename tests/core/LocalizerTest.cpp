#include <string>

#include <gtest/gtest.h>

#include "core/Localizer.h"

namespace velvane {
namespace {

struct ResolveCase {
    AppLanguage override;
    std::string system;
    std::string expected;
};

class LocalizerResolveTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(LocalizerResolveTest, ResolvesToATableCode) {
    const ResolveCase& c = GetParam();
    EXPECT_EQ(Localizer::resolve(c.override, c.system), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LocalizerResolveTest,
                         ::testing::Values(ResolveCase{AppLanguage::system, "fr", "fr"},
                                           ResolveCase{AppLanguage::system, "de", "en"},
                                           ResolveCase{AppLanguage::system, "FR", "en"},
                                           ResolveCase{AppLanguage::system, "", "en"},
                                           ResolveCase{AppLanguage::system, "zh", "zh"},
                                           ResolveCase{AppLanguage::system, "ar", "ar"},
                                           ResolveCase{AppLanguage::ru, "fr", "ru"},
                                           ResolveCase{AppLanguage::en, "ar", "en"},
                                           ResolveCase{AppLanguage::hi, "de", "hi"}));

struct LookupCase {
    LocKey key;
    std::string lang;
    std::string expected;
};

class LocalizerLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LocalizerLookupTest, FindsTheText) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(Localizer().string(c.key, c.lang), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    TellingRows, LocalizerLookupTest,
    ::testing::Values(
        LookupCase{LocKey::readyForCall, "en", "Ready for your call?"},
        LookupCase{LocKey::readyForCall, "es", "¿Listo para tu llamada?"},
        LookupCase{LocKey::readyForCall, "fr", "Prêt pour votre appel ?"},
        LookupCase{LocKey::readyForCall, "zh", "准备好通话了吗？"},
        LookupCase{LocKey::readyForCall, "ar", "هل أنت جاهز لمكالمتك؟"},
        LookupCase{LocKey::readyForCall, "hi", "कॉल के लिए तैयार?"},
        LookupCase{LocKey::readyForCall, "pt", "Pronto para a chamada?"},
        LookupCase{LocKey::readyForCall, "ru", "Готовы к звонку?"},
        LookupCase{LocKey::cameraNeedsAccess, "es", "Velvane necesita acceso a la cámara"},
        LookupCase{LocKey::cameraNeedsAccess, "fr", "Velvane a besoin d'accéder à la caméra"},
        LookupCase{LocKey::cameraNeedsAccess, "zh", "Velvane 需要摄像头权限"},
        LookupCase{LocKey::cameraNeedsAccess, "ar", "يحتاج Velvane إلى إذن الكاميرا"},
        LookupCase{LocKey::cameraNeedsAccess, "pt", "O Velvane precisa de acesso à câmera"},
        LookupCase{LocKey::cameraNeedsAccess, "ru", "Velvane нужен доступ к камере"},
        LookupCase{LocKey::filesOnDesktop, "es", "archivos en el escritorio"},
        LookupCase{LocKey::filesOnDesktop, "fr", "fichiers sur le bureau"},
        LookupCase{LocKey::filesOnDesktop, "zh", "个桌面文件"},
        LookupCase{LocKey::filesOnDesktop, "ar", "ملفات على سطح المكتب"},
        LookupCase{LocKey::rehiddenReason, "es",
                   "se mantiene oculta porque el modo privacidad de Velvane está activo."},
        LookupCase{LocKey::rehiddenReason, "fr",
                   "reste masquée car le mode privé de Velvane est actif."},
        LookupCase{LocKey::rehiddenReason, "zh", "因 Velvane 隐私模式开启而保持隐藏。"},
        LookupCase{LocKey::rehiddenReason, "ar", "يظل مخفيًا لأن وضع الخصوصية في Velvane مفعّل."},
        LookupCase{LocKey::wizSummaryDesktop, "es", "Escritorio · %@ archivos que ocultar"},
        LookupCase{LocKey::wizSummaryDesktop, "fr", "Bureau · %@ fichiers à masquer"},
        LookupCase{LocKey::wizSummaryDesktop, "zh", "桌面 · %@ 个待隐藏的文件"},
        LookupCase{LocKey::wizSummaryDesktop, "ar", "سطح المكتب · %@ ملف للإخفاء"},
        LookupCase{LocKey::systemOption, "es", "Sistema"},
        LookupCase{LocKey::systemOption, "fr", "Système"},
        LookupCase{LocKey::systemOption, "zh", "系统"},
        LookupCase{LocKey::systemOption, "ar", "النظام"}));

INSTANTIATE_TEST_SUITE_P(
    EnglishAndFallback, LocalizerLookupTest,
    ::testing::Values(
        LookupCase{LocKey::cancel, "en", "Back"},
        LookupCase{LocKey::wizSummaryDesktop, "en", "Desktop · %@ files to hide"},
        LookupCase{LocKey::ifYouSharedNow, "en", "If you shared your screen right now…"},
        LookupCase{LocKey::cameraNote, "en", "Preview is local only — never recorded or uploaded."},
        LookupCase{LocKey::readyForCall, "de", "Ready for your call?"},
        LookupCase{LocKey::readyForCall, "ES", "Ready for your call?"},
        LookupCase{LocKey::wizSummaryStart, "", "Start using Velvane"}));

INSTANTIATE_TEST_SUITE_P(
    EnglishOnLinuxDesktops, LocalizerLookupTest,
    ::testing::Values(
        LookupCase{LocKey::openFocusSettings, "en", "Open notification settings"},
        LookupCase{LocKey::openFocus, "en", "Do Not Disturb"},
        LookupCase{LocKey::notifNote, "en",
                   "Your desktop doesn't report Do Not Disturb reliably, so this is a manual "
                   "reminder."},
        LookupCase{LocKey::hideFinder, "en", "Hide desktop icons"},
        LookupCase{LocKey::openSystemSettings, "en", "Open Settings"},
        LookupCase{LocKey::wizPermOpenSettings, "en", "Open Settings"},
        LookupCase{LocKey::wizPermDeniedHint, "en",
                   "Access denied. Allow it in Settings, then retry."},
        LookupCase{LocKey::onboardBody, "en",
                   "Before each call, Velvane checks your camera, microphone, notifications and "
                   "screen so you don't share anything private. It needs your permission for each "
                   "— everything stays on your computer and nothing is recorded or uploaded."},
        LookupCase{LocKey::wizWelcomeCTA, "en", "See if my computer qualifies"},
        LookupCase{LocKey::wizCompatTitle, "en", "Your computer is perfect for this"},
        LookupCase{LocKey::wizCompatOSFail, "en",
                   "Velvane needs a desktop session with a standard window manager. Log in to "
                   "GNOME, KDE Plasma, Xfce, MATE or Cinnamon to continue."},
        LookupCase{LocKey::wizCompatCheckOS, "en", "Supported desktop session"},
        LookupCase{LocKey::youAreReady, "es", "Todo listo."},
        LookupCase{LocKey::youAreReady, "pt", "Tudo pronto."},
        LookupCase{LocKey::youAreReady, "fr", "Tout est prêt."},
        LookupCase{LocKey::copyClip, "zh", "复制"}, LookupCase{LocKey::saveFile, "zh", "保存"}));

TEST(LocalizerTest, NoTableNamesAMacOnlyThing) {
    const Localizer localizer;
    for (std::string_view lang : {"en", "es", "zh", "hi", "ar", "pt", "fr", "ru"}) {
        for (LocKey key : allCases<LocKey>()) {
            const std::string_view text = localizer.string(key, lang);
            for (std::string_view word : {"Mac", "Finder", "访达", "拷贝", "存储", "⌘"}) {
                EXPECT_EQ(text.find(word), std::string_view::npos)
                    << lang << " " << rawValue(key) << ": " << text;
            }
        }
    }
}

struct LanguageNameCase {
    AppLanguage language;
    std::string lang;
    std::string expected;
};

class LanguageNameTest : public ::testing::TestWithParam<LanguageNameCase> {};

TEST_P(LanguageNameTest, ShowsOwnNamesAndSystemInTheUILanguage) {
    const LanguageNameCase& c = GetParam();
    EXPECT_EQ(Localizer().languageName(c.language, c.lang), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageNameTest,
                         ::testing::Values(LanguageNameCase{AppLanguage::system, "en", "System"},
                                           LanguageNameCase{AppLanguage::system, "fr", "Système"},
                                           LanguageNameCase{AppLanguage::en, "fr", "English"},
                                           LanguageNameCase{AppLanguage::zh, "ar", "中文"},
                                           LanguageNameCase{AppLanguage::hi, "en", "हिन्दी"},
                                           LanguageNameCase{AppLanguage::ar, "en", "العربية"},
                                           LanguageNameCase{AppLanguage::ru, "es", "Русский"}));

}  // namespace
}  // namespace velvane
