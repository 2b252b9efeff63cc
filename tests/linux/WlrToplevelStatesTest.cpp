/*
 * Checks how a raw array of 32-bit state values, given as a pointer and a length in bytes, becomes
 * two flags, minimized first and activated second.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/wayland/wlr/WlrToplevelStates.h"

namespace velvane::testing {
namespace {

TEST(WlrToplevelStatesTest, TheStateArrayTellsMinimizedAndActivated) {
    // The protocol's values: maximized 0, minimized 1, activated 2, fullscreen 3.
    struct Case {
        std::vector<std::uint32_t> values;
        WlrToplevelStates states;
    };
    // Order does not matter and other values set nothing: {3, 1, 2} gives both flags, {7, 99}
    // neither.
    const Case cases[] = {
        {{}, {false, false}},       {{1}, {true, false}},      {{2}, {false, true}},
        {{0, 2, 3}, {false, true}}, {{3, 1, 2}, {true, true}}, {{7, 99}, {false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            WlrToplevelStates::fromValues(c.values.data(), c.values.size() * sizeof(std::uint32_t)),
            c.states)
            << ::testing::PrintToString(c.values);
    }
}

TEST(WlrToplevelStatesTest, ATrailingPartOfAValueAndAMissingArrayArePassedOver) {
    const std::uint32_t values[] = {2, 1};
    // Seven bytes hold one whole value, 2, so activated is set and the cut-off 1 does not count.
    EXPECT_EQ(WlrToplevelStates::fromValues(values, sizeof values - 1),
              (WlrToplevelStates{false, true}));
    EXPECT_EQ(WlrToplevelStates::fromValues(nullptr, 8), (WlrToplevelStates{}));
}

}  // namespace
}  // namespace velvane::testing
