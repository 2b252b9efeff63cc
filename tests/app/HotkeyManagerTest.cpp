#include <memory>

#include <gtest/gtest.h>

#include "Velvane/shell/HotkeyManager.h"
#include "tests/support/fakes/FakeGlobalShortcutService.h"

namespace velvane {
namespace {

constexpr const char* kName = "togglePrivacy";

class HotkeyManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        manager->onToggle = [this] { ++toggles; };
    }

    testing::FakeGlobalShortcutService shortcuts;
    std::unique_ptr<HotkeyManager> manager = std::make_unique<HotkeyManager>(shortcuts);
    int toggles = 0;
};

TEST_F(HotkeyManagerTest, DefinesTogglePrivacyOnceWithControlAltSuperH) {
    EXPECT_EQ(shortcuts.definitionCount(kName), 0);
    manager->start();
    EXPECT_EQ(shortcuts.definitionCount(kName), 1);
    const KeyCombination expected{.key = "h", .control = true, .alt = true, .super = true};
    EXPECT_EQ(shortcuts.defaultCombination(kName), expected);
    EXPECT_EQ(shortcuts.displayText(kName), "Ctrl+Alt+Super+H");
}

TEST_F(HotkeyManagerTest, EachReleaseTogglesOnceAndPressingDoesNothing) {
    manager->start();
    shortcuts.press(kName);
    EXPECT_EQ(toggles, 0);
    shortcuts.release(kName);
    EXPECT_EQ(toggles, 1);
    shortcuts.press(kName);
    shortcuts.release(kName);
    EXPECT_EQ(toggles, 2);
}

TEST_F(HotkeyManagerTest, NothingTogglesBeforeStartOrWithoutOnToggle) {
    shortcuts.define(kName, HotkeyManager::defaultCombination());
    shortcuts.release(kName);
    EXPECT_EQ(toggles, 0);
    manager->onToggle = nullptr;
    manager->start();
    shortcuts.release(kName);
    EXPECT_EQ(toggles, 0);
}

TEST_F(HotkeyManagerTest, AReleaseAfterTheManagerIsGoneRunsNothing) {
    auto toggledAfterDestruction = std::make_shared<bool>(false);
    manager->start();
    manager->onToggle = [toggledAfterDestruction] { *toggledAfterDestruction = true; };
    manager.reset();
    shortcuts.release(kName);
    EXPECT_FALSE(*toggledAfterDestruction);
}

}  // namespace
}  // namespace velvane
