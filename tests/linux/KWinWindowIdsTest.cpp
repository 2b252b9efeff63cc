#include <gtest/gtest.h>

#include "platform/linux/wayland/kwin/KWinWindowIds.h"

namespace velvane {
namespace {

const std::string kMail = "{0b6e5f39-6c63-4c3e-9a53-3b2f2a2e0f01}";
const std::string kDiary = "{7f1d2a6c-91a4-4e3b-8d55-c8a6f4b0e9d2}";

// A run of Velvane that sees the windows in another order gives them the handles that an earlier
// run recorded.
TEST(KWinWindowIdsTest, AWindowHasTheSameHandleInEveryRun) {
    KWinWindowIds earlierRun;
    const auto mail = earlierRun.handleOf(kMail);
    const auto diary = earlierRun.handleOf(kDiary);

    KWinWindowIds laterRun;
    EXPECT_EQ(laterRun.handleOf(kDiary), diary);
    EXPECT_EQ(laterRun.handleOf(kMail), mail);
    EXPECT_NE(mail, diary);
    EXPECT_NE(mail, 0U);
    EXPECT_EQ(laterRun.handleOf(kMail), mail) << "asked again";
    EXPECT_EQ(laterRun.internalIdOf(diary), kDiary);
    EXPECT_EQ(laterRun.knownHandleOf("{never-seen}"), std::nullopt);
    EXPECT_EQ(laterRun.internalIdOf(mail + diary), std::nullopt);
}

}  // namespace
}  // namespace velvane
