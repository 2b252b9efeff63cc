/*
 * Checks how kinshipOf compares two identifiers written as boot/session. Different boots, or two
 * different sessions of one boot, give other; a missing session on one side still counts as the
 * same within one boot; an empty identifier on either side gives unknown.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/LoginSessionKinship.h"
#include "tests/support/CaseName.h"

namespace velvane {
namespace {

struct KinshipCase {
    std::string name;
    std::string recorded;
    std::string current;
    LoginSessionKinship expected;
};

class LoginSessionKinshipTest : public ::testing::TestWithParam<KinshipCase> {};

TEST_P(LoginSessionKinshipTest, TellsTheSessionsApart) {
    // The recorded identifier goes first, the current one second.
    EXPECT_EQ(kinshipOf(GetParam().recorded, GetParam().current), GetParam().expected);
}

// The boot part decides first: "b1/" and "b2/" differ although neither names a session, while
// "b1/3" and "b1/" agree.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginSessionKinshipTest,
    ::testing::Values(
        KinshipCase{"SameBootAndSession", "b1/3", "b1/3", LoginSessionKinship::same},
        KinshipCase{"AnotherSessionOfTheBoot", "b1/3", "b1/4", LoginSessionKinship::other},
        KinshipCase{"AnotherBoot", "b1/3", "b2/3", LoginSessionKinship::other},
        // An autostart through the service manager has no session ID; a terminal of the same
        // desktop has one.
        KinshipCase{"StartedOutsideTheSessionNow", "b1/3", "b1/", LoginSessionKinship::same},
        KinshipCase{"StartedOutsideTheSessionThen", "b1/", "b1/3", LoginSessionKinship::same},
        KinshipCase{"AnotherBootWithoutSessions", "b1/", "b2/", LoginSessionKinship::other},
        KinshipCase{"RecordOfAnOlderRun", "", "b1/3", LoginSessionKinship::unknown},
        KinshipCase{"BootNotKnownNow", "b1/3", "", LoginSessionKinship::unknown}),
    testing::CaseName());

}  // namespace
}  // namespace velvane
