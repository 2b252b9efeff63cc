#include <gtest/gtest.h>

#include "platform/linux/system/PosixProcessRunner.h"
#include "tests/support/harness/ChildProcess.h"

namespace velvane {
namespace {

constexpr const char* kValidator = "/usr/bin/desktop-file-validate";

TEST(DesktopEntryFile, PassesTheValidatorWithoutAHint) {
    if (!testing::programInstalled(kValidator)) {
        GTEST_SKIP() << kValidator << " is not installed (see VELVANE_SHELL_TEST_PACKAGES)";
    }
    const ProcessResult result = PosixProcessRunner().run(kValidator, {VELVANE_DESKTOP_ENTRY});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, "");
}

}  // namespace
}  // namespace velvane
