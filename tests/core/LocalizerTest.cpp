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
