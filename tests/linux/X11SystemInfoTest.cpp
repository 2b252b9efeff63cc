#include <gtest/gtest.h>

#include "platform/linux/x11/X11SystemInfo.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/harness/XServerHarness.h"

namespace velvane {
namespace {

TEST(X11SystemInfoTest, AnEwmhWindowManagerGivesTheSupportedLevel) {
    if (const auto missing = testing::XServerHarness::missingProgram()) {
        GTEST_SKIP() << *missing << " is not installed";
    }
    testing::XServerHarness display;
    EXPECT_EQ(X11SystemInfo().systemMajorVersion(), X11SystemInfo::withWindowManagement);

    display.stopServer();
    EXPECT_EQ(X11SystemInfo().systemMajorVersion(), X11SystemInfo::withoutWindowManagement)
        << "a display that is gone offers no window management";
}

TEST(X11SystemInfoTest, WithoutADisplayTheLevelIsBelowTheMinimum) {
    testing::ScopedEnvironment display("DISPLAY", std::nullopt);
    EXPECT_EQ(X11SystemInfo().systemMajorVersion(), X11SystemInfo::withoutWindowManagement);
}

}  // namespace
}  // namespace velvane
