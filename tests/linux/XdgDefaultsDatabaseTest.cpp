#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/PreferencesStore.h"
#include "platform/linux/XdgDefaultsDatabase.h"
#include "tests/support/CaseName.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/Unprivileged.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "velvane.preferences.v1";

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> entries(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class XdgDefaultsDatabaseTest : public ::testing::Test {
  protected:
    fs::path folder() const { return scratch.path() / "config" / "velvane"; }

    testing::TemporaryDirectory scratch;
    XdgDefaultsDatabase database{folder()};
};

TEST_F(XdgDefaultsDatabaseTest, StoresEachKeyInAFileOfItsOwnInAPrivateFolder) {
    EXPECT_EQ(database.data(kKey), std::nullopt);
    ASSERT_TRUE(database.set(kKey, std::string("{\"a\":1}\0\xff", 9)));
    EXPECT_EQ(database.data(kKey), std::string("{\"a\":1}\0\xff", 9));
    EXPECT_EQ(readFile(folder() / kKey), std::string("{\"a\":1}\0\xff", 9));
    EXPECT_EQ(fs::status(folder()).permissions() & fs::perms::all, fs::perms::owner_all);

    ASSERT_TRUE(database.set("other", "x"));
    EXPECT_EQ(database.data("other"), "x");
    EXPECT_EQ(database.data(kKey), std::string("{\"a\":1}\0\xff", 9));
}

TEST_F(XdgDefaultsDatabaseTest, ReplacingLeavesOneFileAndNoTemporaries) {
    for (const char* value : {"first", "second, longer than the first", ""}) {
        ASSERT_TRUE(database.set(kKey, value));
        EXPECT_EQ(database.data(kKey), value);
    }
    EXPECT_EQ(entries(folder()), std::vector<std::string>{kKey});
}

class XdgDefaultsDatabaseKeyTest : public XdgDefaultsDatabaseTest,
                                   public ::testing::WithParamInterface<std::string> {};

TEST_P(XdgDefaultsDatabaseKeyTest, RefusesKeysThatAreNotPlainFileNames) {
    EXPECT_FALSE(database.set(GetParam(), "value"));
    EXPECT_EQ(database.data(GetParam()), std::nullopt);
    EXPECT_FALSE(fs::exists(scratch.path() / "escaped"));
}

INSTANTIATE_TEST_SUITE_P(Keys, XdgDefaultsDatabaseKeyTest,
                         ::testing::Values("", ".", "..", "../escaped", "../../escaped", "a/b",
                                           ".hidden", std::string("key\0x", 5)));

TEST_F(XdgDefaultsDatabaseTest, AFolderInPlaceOfTheFileIsNeitherReadNorReplaced) {
    fs::create_directories(folder() / kKey);
    EXPECT_EQ(database.data(kKey), std::nullopt);
    EXPECT_FALSE(database.set(kKey, "value"));
    EXPECT_TRUE(fs::is_directory(folder() / kKey));
}

TEST_F(XdgDefaultsDatabaseTest, AnOversizedFileIsNotRead) {
    ASSERT_TRUE(database.set(kKey, "{}"));
    fs::resize_file(folder() / kKey, XdgDefaultsDatabase::maximumValueSize + 1);
    EXPECT_EQ(database.data(kKey), std::nullopt);
}

TEST_F(XdgDefaultsDatabaseTest, ASymlinkedValueIsFollowedAndReplacedByTheNewValue) {
    fs::create_directories(folder());
    std::ofstream(scratch.path() / "elsewhere") << "old";
    fs::create_symlink(scratch.path() / "elsewhere", folder() / kKey);
    EXPECT_EQ(database.data(kKey), "old");
    ASSERT_TRUE(database.set(kKey, "new"));
    EXPECT_EQ(database.data(kKey), "new");
    EXPECT_EQ(readFile(scratch.path() / "elsewhere"), "old") << "the link's target is untouched";
}

// Kills a writer at arbitrary points of its saves: the value is always one whole document.
TEST_F(XdgDefaultsDatabaseTest, ASaveInterruptedAnywhereLeavesTheOldOrTheNewDocument) {
    const std::string first(200000, 'a');
    const std::string second(150000, 'b');
    ASSERT_TRUE(database.set(kKey, first));
    for (int round = 0; round < 25; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(pipeFds[0]);
            for (int i = 0;; ++i) {
                database.set(kKey, i % 2 == 0 ? second : first);
                const char tick = 't';
                if (::write(pipeFds[1], &tick, 1) != 1) {
                    ::_exit(1);
                }
            }
        }
        ::close(pipeFds[1]);
        char ticks[8];
        ASSERT_EQ(::read(pipeFds[0], ticks, static_cast<std::size_t>(round % 7) + 1) > 0, true);
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        ::close(pipeFds[0]);

        const auto value = database.data(kKey);
        ASSERT_TRUE(value == first || value == second)
            << "round " << round << ": " << (value ? value->size() : 0) << " bytes";
    }
}

TEST_F(XdgDefaultsDatabaseTest, PreferencesSurviveTheRoundTripThroughFiles) {
    PreferencesStore store(database);
    Preferences record;
    record.targetApps = {{"org.signal.Signal", "Signal"}};
    record.language = AppLanguage::ar;
    store.save(record);
    EXPECT_EQ(PreferencesStore(database).load(), record);
}

struct PermissionCase {
    std::string name;
    fs::perms fileMode;
    bool readable;
};

class XdgDefaultsDatabasePermissionTest : public XdgDefaultsDatabaseTest,
                                          public ::testing::WithParamInterface<PermissionCase> {};

// A value the user cannot read or write gives the defaults and is never replaced.
TEST_P(XdgDefaultsDatabasePermissionTest, ALockedValueIsKeptAsItIs) {
    const PermissionCase c = GetParam();
    const fs::path base = scratch.path();
    const int result = testing::runUnprivileged(base, [&] {
        XdgDefaultsDatabase own(base / "velvane");
        PreferencesStore store(own);
        Preferences stored;
        stored.hasOnboarded = true;
        store.save(stored);
        const std::string before = readFile(base / "velvane" / kKey);
        fs::permissions(base / "velvane" / kKey, c.fileMode);

        const Preferences loaded = store.load();
        if (loaded.hasOnboarded != c.readable) {
            return 1;
        }
        store.save(Preferences{});
        if (own.set(kKey, "{}")) {
            return 2;
        }
        fs::permissions(base / "velvane" / kKey, fs::perms::owner_read | fs::perms::owner_write);
        return readFile(base / "velvane" / kKey) == before ? 0 : 3;
    });
    EXPECT_EQ(result, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, XdgDefaultsDatabasePermissionTest,
                         ::testing::Values(PermissionCase{"NoAccess", fs::perms::none, false},
                                           PermissionCase{"WriteOnly", fs::perms::owner_write,
                                                          false},
                                           PermissionCase{"ReadOnly", fs::perms::owner_read, true}),
                         testing::CaseName());

TEST_F(XdgDefaultsDatabaseTest, AFolderTheUserCannotWriteKeepsThePreviousValue) {
    const fs::path base = scratch.path();
    const int result = testing::runUnprivileged(base, [&] {
        XdgDefaultsDatabase own(base / "velvane");
        if (!own.set(kKey, "previous")) {
            return 1;
        }
        fs::permissions(base / "velvane", fs::perms::owner_read | fs::perms::owner_exec);
        if (own.set(kKey, "next")) {
            return 2;
        }
        return own.data(kKey) == "previous" ? 0 : 3;
    });
    EXPECT_EQ(result, 0);
}

TEST_F(XdgDefaultsDatabaseTest, AFolderThatCannotBeCreatedStoresNothing) {
    std::ofstream(scratch.path() / "config") << "a file where the folder should be";
    EXPECT_FALSE(database.set(kKey, "value"));
    EXPECT_EQ(database.data(kKey), std::nullopt);
}

}  // namespace
}  // namespace velvane
