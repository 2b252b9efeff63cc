#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/panel/CameraOptionListModel.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"

namespace velvane {
namespace {

using Cameras = std::vector<CameraListEntry>;

class CameraOptionListModelTest : public ::testing::Test {
  protected:
    CameraOptionListModelTest() { options.reload(); }

    QStringList names() const {
        QStringList all;
        for (int row = 0; row < options.rowCount(); ++row) {
            all.append(
                options
                    .data(options.index(row), static_cast<int>(CameraOptionListModel::Role::name))
                    .toString());
        }
        return all;
    }
    QString valueAt(int row) const {
        return options
            .data(options.index(row), static_cast<int>(CameraOptionListModel::Role::value))
            .toString();
    }

    testing::InMemoryDefaultsDatabase defaults;
    PreferencesStore store{defaults};
    SettingsModel settings{store, nullptr, nullptr};
    Cameras available = {{"cam-1", "Built-in"}, {"cam-2", "USB"}};
    CameraOptionListModel options{settings, [this] { return available; }};
};

TEST_F(CameraOptionListModelTest, OffersTheDefaultThenEachCameraInOrder) {
    EXPECT_EQ(names(), QStringList({"Default", "Built-in", "USB"}));
    EXPECT_EQ(valueAt(0), "");
    EXPECT_EQ(valueAt(2), "cam-2");
    EXPECT_EQ(options.currentIndex(), 0) << "no stored camera: the default";

    settings.setLanguage("es");
    EXPECT_EQ(names().first(), "Predeterminado");
}

TEST_F(CameraOptionListModelTest, TheDefaultStoresNoCameraAndACameraItsIdentifier) {
    options.choose(2);
    EXPECT_EQ(store.load().selectedCameraID, "cam-2");
    EXPECT_EQ(options.currentIndex(), 2);
    options.choose(0);
    EXPECT_EQ(store.load().selectedCameraID, std::nullopt);
    EXPECT_EQ(options.currentIndex(), 0);
}

// The list is the one taken when the tab was built: a camera unplugged meanwhile is still
// offered, choosing it stores it, and nothing else changes until the list is read again.
TEST_F(CameraOptionListModelTest, ACameraThatVanishesKeepsTheStoredChoice) {
    options.choose(1);
    available = {{"cam-2", "USB"}};
    options.choose(1);
    EXPECT_EQ(store.load().selectedCameraID, "cam-1");

    options.reload();
    EXPECT_EQ(names(), QStringList({"Default", "USB"}));
    EXPECT_EQ(options.currentIndex(), -1) << "the stored camera is none of the options";
    EXPECT_EQ(store.load().selectedCameraID, "cam-1") << "and stays stored";
    options.choose(7);
    EXPECT_EQ(store.load().selectedCameraID, "cam-1") << "no such option";
}

}  // namespace
}  // namespace velvane
