#include <string>

#include <gtest/gtest.h>

#include "platform/linux/dbus/PortalShortcutTrigger.h"
#include "tests/support/CaseName.h"

namespace velvane::testing {
namespace {

struct TriggerCase {
    std::string name;
    KeyCombination combination;
    std::string trigger;
};

class PortalShortcutTriggerTest : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(PortalShortcutTriggerTest, WritesTheModifiersInTheirOrderThenTheKeysymName) {
    EXPECT_EQ(portalShortcutTrigger(GetParam().combination), GetParam().trigger);
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, PortalShortcutTriggerTest,
    ::testing::Values(TriggerCase{"Default", {"h", true, true, false, true}, "CTRL+ALT+LOGO+h"},
                      TriggerCase{"EveryModifier",
                                  {"Page_Up", true, true, true, true},
                                  "CTRL+ALT+SHIFT+LOGO+Page_Up"},
                      TriggerCase{"ShiftOnly", {"F5", false, false, true, false}, "SHIFT+F5"},
                      TriggerCase{"KeyAlone", {"space", false, false, false, false}, "space"}),
    testing::CaseName());

}  // namespace
}  // namespace velvane::testing
