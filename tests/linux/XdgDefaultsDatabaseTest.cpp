#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/PreferencesStore.h"
#include "platform/linux/system/ReplacementTemporaries.h"
#include "platform/linux/system/UniqueFd.h"
#include "platform/linux/xdg/XdgDefaultsDatabase.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/VirtualClock.h"
#include "tests/support/harness/LastWritten.h"
#include "tests/support/harness/TemporaryDirectory.h"
#include "tests/support/harness/Unprivileged.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "velvane.preferences.v1";
// Far more than a read of a small file takes; reached only when the read blocks.
constexpr std::chrono::seconds kPatience{20};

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

std::vector<std::string> allPaths(const fs::path& root) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Runs `body` in a child process and gives its exit code, or -1 when it did not exit normally.
int inChildProcess(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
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

struct ReplacementCase {
    std::string name;
    // None when there is no previous value.
    std::optional<fs::perms> previousMode;
};

class XdgDefaultsDatabaseReplacementTest : public XdgDefaultsDatabaseTest,
                                           public ::testing::WithParamInterface<ReplacementCase> {
  protected:
    // With no file-creation mask, only the database itself can close the value to others.
    void SetUp() override { savedMask = ::umask(0); }
    void TearDown() override { ::umask(savedMask); }

    mode_t savedMask = 0;
};

// A reader of the previous value goes on reading all of it: the new value is a new file put in
// its place, never the old file rewritten.
TEST_P(XdgDefaultsDatabaseReplacementTest, TheNewValueIsAWholeNewFileForTheUserAlone) {
    const std::string previous(100000, 'p');
    std::ifstream reader;
    if (GetParam().previousMode) {
        ASSERT_TRUE(database.set(kKey, previous));
        fs::permissions(folder() / kKey, *GetParam().previousMode);
        reader.open(folder() / kKey, std::ios::binary);
        ASSERT_TRUE(reader.is_open());
    }

    ASSERT_TRUE(database.set(kKey, "next"));

    EXPECT_EQ(database.data(kKey), "next");
    EXPECT_EQ(fs::status(folder() / kKey).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(entries(folder()), std::vector<std::string>{kKey}) << "no temporary file is left";
    if (reader.is_open()) {
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), previous);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, XdgDefaultsDatabaseReplacementTest,
    ::testing::Values(ReplacementCase{"NoPreviousValue", std::nullopt},
                      ReplacementCase{"PreviousValueForTheUserAlone",
                                      fs::perms::owner_read | fs::perms::owner_write},
                      ReplacementCase{"PreviousValueReadableByAll",
                                      fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::group_read | fs::perms::others_read},
                      ReplacementCase{"PreviousValueWritableByAll",
                                      fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::group_read | fs::perms::group_write |
                                          fs::perms::others_read | fs::perms::others_write}),
    testing::CaseName());

// The write runs out of room part way, at a file size limit of the child process.
TEST_F(XdgDefaultsDatabaseTest, AWriteCutShortKeepsThePreviousValueAndLeavesNoTemporary) {
    ASSERT_TRUE(database.set(kKey, "previous"));
    const int result = inChildProcess([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{.rlim_cur = 4096, .rlim_max = 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 1;
        }
        return database.set(kKey, std::string(100000, 'n')) ? 2 : 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(database.data(kKey), "previous");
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

// Anyone who can write in the folder can put a FIFO where the value was; reading it must not
// wait for a writer that never comes.
TEST_F(XdgDefaultsDatabaseTest, AFifoInPlaceOfTheFileIsNeitherWaitedForNorReplaced) {
    fs::create_directories(folder());
    const fs::path fifo = folder() / kKey;
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    auto reading = std::async(std::launch::async, [&] {
        return std::pair{database.data(kKey), database.setAside(kKey)};
    });
    const bool answered = reading.wait_for(kPatience) == std::future_status::ready;
    if (!answered) {
        // Lets the blocked open go on, so that the test can end.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        reading.wait();
        ::close(writer);
    }
    ASSERT_TRUE(answered) << "reading waited for a writer of the FIFO";
    const auto [value, copy] = reading.get();
    EXPECT_EQ(value, std::nullopt);
    EXPECT_EQ(copy, std::nullopt);
    EXPECT_FALSE(database.set(kKey, "value"));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(entries(folder()), std::vector<std::string>{kKey});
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

std::vector<std::string> temporariesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const std::string& name : entries(directory)) {
        if (!ReplacementTemporaries::replacedName(name).empty()) {
            names.push_back(name);
        }
    }
    return names;
}

constexpr auto kLongAgo = std::chrono::hours(2);

// A writer whose save reaches the child's file size limit part way, where the limit's signal
// either kills it, or stops it as a save that is still going on.
enum class CutShort { killed, stopped };

void killHere(int) {
    ::raise(SIGKILL);
}

void stopHere(int) {
    ::raise(SIGSTOP);
}

pid_t startWriterCutShort(XdgDefaultsDatabase& database, CutShort how) {
    const pid_t writer = ::fork();
    if (writer != 0) {
        return writer;
    }
    ::signal(SIGXFSZ, how == CutShort::killed ? killHere : stopHere);
    const rlimit limit{.rlim_cur = 65536, .rlim_max = 65536};
    if (::setrlimit(RLIMIT_FSIZE, &limit) == 0) {
        database.set(kKey, std::string(1024 * 1024, 'n'));
    }
    ::_exit(1);
}

// Kills and reaps a child, when told or at the latest when the test ends however it does.
class KilledAtTheEnd {
  public:
    explicit KilledAtTheEnd(pid_t child) : child_(child) {}
    KilledAtTheEnd(const KilledAtTheEnd&) = delete;
    KilledAtTheEnd& operator=(const KilledAtTheEnd&) = delete;
    ~KilledAtTheEnd() { kill(); }

    void kill() {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
            child_ = -1;
        }
    }

  private:
    pid_t child_;
};

// What a writer cut short left: its one temporary, or none.
std::optional<std::string> leftBy(pid_t writer, const std::vector<std::string>& before,
                                  const fs::path& folder) {
    std::vector<std::string> after;
    for (const std::string& name : temporariesIn(folder)) {
        if (std::find(before.begin(), before.end(), name) == before.end()) {
            after.push_back(name);
        }
    }
    if (after.size() != 1) {
        ADD_FAILURE() << "writer " << writer << " left " << after.size() << " temporaries";
        return std::nullopt;
    }
    return after.front();
}

TEST_F(XdgDefaultsDatabaseTest, ASaveRemovesTheTemporariesOfKilledWritersAndNoneOfALiveOne) {
    ASSERT_TRUE(database.set(kKey, "first"));
    std::vector<std::string> killed;
    for (int i = 0; i < 3; ++i) {
        const std::vector<std::string> before = temporariesIn(folder());
        const pid_t writer = startWriterCutShort(database, CutShort::killed);
        ASSERT_GE(writer, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const auto left = leftBy(writer, before, folder());
        ASSERT_TRUE(left.has_value());
        killed.push_back(*left);
    }
    const std::vector<std::string> before = temporariesIn(folder());
    const pid_t stopped = startWriterCutShort(database, CutShort::stopped);
    ASSERT_GE(stopped, 0);
    KilledAtTheEnd stoppedWriter(stopped);
    int status = 0;
    ASSERT_EQ(::waitpid(stopped, &status, WUNTRACED), stopped);
    ASSERT_TRUE(WIFSTOPPED(status));
    const auto live = leftBy(stopped, before, folder());
    ASSERT_TRUE(live.has_value());
    for (const std::string& name : temporariesIn(folder())) {
        ASSERT_TRUE(testing::setLastWrittenAgo(folder() / name, kLongAgo));
    }

    ASSERT_TRUE(database.set(kKey, "second"));
    EXPECT_EQ(temporariesIn(folder()), std::vector<std::string>{*live})
        << "the killed writers' temporaries go, the stopped writer's save goes on";

    stoppedWriter.kill();
    ASSERT_TRUE(database.set(kKey, "third"));
    EXPECT_EQ(temporariesIn(folder()), std::vector<std::string>{});
    EXPECT_EQ(database.data(kKey), "third");
}

struct LeftoverCase {
    std::string name;
    std::string fileName;
    // Made by a writer whose save is still going on.
    bool ofALiveSave = false;
    bool recent = false;
    bool removed = false;
};

class XdgDefaultsDatabaseLeftoverTest : public XdgDefaultsDatabaseTest,
                                        public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(XdgDefaultsDatabaseLeftoverTest, ASaveRemovesOnlyStaleTemporariesOfTheDatabase) {
    const LeftoverCase c = GetParam();
    fs::create_directories(folder());
    fs::path leftover = folder() / c.fileName;
    UniqueFd live;
    if (c.ofALiveSave) {
        std::string path;
        live = ReplacementTemporaries::create(folder(), c.fileName, path);
        ASSERT_TRUE(live.valid());
        leftover = path;
    } else {
        std::ofstream(leftover) << "half a document";
    }
    if (!c.recent) {
        ASSERT_TRUE(testing::setLastWrittenAgo(leftover, kLongAgo));
    }

    ASSERT_TRUE(database.set(kKey, "value"));

    EXPECT_EQ(fs::exists(leftover), !c.removed);
    EXPECT_EQ(database.data(kKey), "value");
}

INSTANTIATE_TEST_SUITE_P(
    Leftovers, XdgDefaultsDatabaseLeftoverTest,
    ::testing::Values(
        LeftoverCase{
            .name = "OfTheSavedKey", .fileName = ".velvane.preferences.v1.a1B2c3", .removed = true},
        LeftoverCase{
            .name = "OfAnotherKey", .fileName = ".privacy-mode.v1.Zz09yX", .removed = true},
        LeftoverCase{.name = "OfASaveInProgress", .fileName = kKey, .ofALiveSave = true},
        LeftoverCase{
            .name = "Recent", .fileName = ".velvane.preferences.v1.a1B2c3", .recent = true},
        LeftoverCase{.name = "NotATemporaryName", .fileName = ".velvane.preferences.v1.old"},
        LeftoverCase{.name = "AVisibleName", .fileName = "velvane.preferences.v1.a1B2c3"},
        LeftoverCase{.name = "OfNoKey", .fileName = "..a1B2c3"},
        LeftoverCase{.name = "OfAHiddenName", .fileName = "..hidden.a1B2c3"}),
    testing::CaseName());

TEST_F(XdgDefaultsDatabaseTest, ASaveLeavesFoldersAndLinksNamedLikeTemporaries) {
    fs::create_directories(folder() / ".velvane.preferences.v1.d1R2c3");
    std::ofstream(scratch.path() / "target") << "kept";
    fs::create_symlink(scratch.path() / "target", folder() / ".velvane.preferences.v1.l1N2k3");
    for (const char* name : {".velvane.preferences.v1.d1R2c3", ".velvane.preferences.v1.l1N2k3"}) {
        ASSERT_TRUE(testing::setLastWrittenAgo(folder() / name, kLongAgo));
    }

    ASSERT_TRUE(database.set(kKey, "value"));

    EXPECT_TRUE(fs::is_directory(folder() / ".velvane.preferences.v1.d1R2c3"));
    EXPECT_TRUE(fs::is_symlink(folder() / ".velvane.preferences.v1.l1N2k3"));
    EXPECT_EQ(readFile(scratch.path() / "target"), "kept");
}

TEST_F(XdgDefaultsDatabaseTest, PreferencesSurviveTheRoundTripThroughFiles) {
    PreferencesStore store(database);
    Preferences record;
    record.targetApps = {{"org.signal.Signal", "Signal"}};
    record.language = AppLanguage::ar;
    store.save(record);
    EXPECT_EQ(PreferencesStore(database).load(), record);
}

// A set-aside copy named after the virtual clock's time, 2024-03-05 07:08:09.012 UTC.
class XdgDefaultsDatabaseSetAsideTest : public XdgDefaultsDatabaseTest {
  protected:
    void SetUp() override {
        using namespace std::chrono;
        clock.setWallClockOrigin(sys_days{2024y / March / 5} + 7h + 8min + 9s + 12ms);
    }

    fs::path copyAt(std::string_view timeStamp) const {
        return folder() / (std::string(kKey) + ".damaged-" + std::string(timeStamp));
    }

    testing::VirtualClock clock;
    XdgDefaultsDatabase timed{folder(), clock};
};

struct SetAsideValueCase {
    std::string name;
    std::string value;
};

class XdgDefaultsDatabaseSetAsideValueTest
    : public XdgDefaultsDatabaseSetAsideTest,
      public ::testing::WithParamInterface<SetAsideValueCase> {};

TEST_P(XdgDefaultsDatabaseSetAsideValueTest, CopiesTheExactBytesBesideTheKey) {
    const std::string& value = GetParam().value;
    ASSERT_TRUE(timed.set(kKey, value));

    const auto location = timed.setAside(kKey);

    const fs::path copy = copyAt("20240305-070809.012");
    ASSERT_EQ(location, copy.string());
    EXPECT_EQ(readFile(copy), value);
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(folder() / kKey), value) << "the value itself stays";
    auto names = entries(folder());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{kKey, copy.filename().string()}))
        << "no temporary file is left";
}

std::string patterned(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7919) % 251);
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Values, XdgDefaultsDatabaseSetAsideValueTest,
    ::testing::Values(SetAsideValueCase{"Small", std::string("{\"a\":\0\xff", 7)},
                      SetAsideValueCase{"Empty", ""},
                      SetAsideValueCase{"LargerThanReadable",
                                        patterned(XdgDefaultsDatabase::maximumValueSize + 1)}),
    testing::CaseName());

TEST_F(XdgDefaultsDatabaseSetAsideTest, CopiesWithinOneMillisecondAreNumbered) {
    ASSERT_TRUE(timed.set(kKey, "value"));
    EXPECT_EQ(timed.setAside(kKey), copyAt("20240305-070809.012").string());
    EXPECT_EQ(timed.setAside(kKey), copyAt("20240305-070809.012-2").string());
    EXPECT_EQ(timed.setAside(kKey), copyAt("20240305-070809.012-3").string());
}

struct KeptCopiesCase {
    std::string name;
    int copies;
    double secondsBetween;
};

class XdgDefaultsDatabaseKeptCopiesTest : public XdgDefaultsDatabaseSetAsideTest,
                                          public ::testing::WithParamInterface<KeptCopiesCase> {};

TEST_P(XdgDefaultsDatabaseKeptCopiesTest, KeepsOnlyTheThreeNewestCopiesOfTheKey) {
    ASSERT_TRUE(timed.set("other", "other value"));
    ASSERT_TRUE(timed.setAside("other").has_value());
    const auto otherNames = entries(folder());

    std::vector<std::string> locations;
    for (int i = 0; i < GetParam().copies; ++i) {
        ASSERT_TRUE(timed.set(kKey, "value " + std::to_string(i)));
        const auto location = timed.setAside(kKey);
        ASSERT_TRUE(location.has_value());
        locations.push_back(*location);
        clock.advance(GetParam().secondsBetween);
    }

    std::vector<std::string> copies;
    for (const auto& path : allPaths(folder())) {
        if (fs::path(path).filename().string().starts_with(std::string(kKey) + ".damaged-")) {
            copies.push_back(path);
        }
    }
    std::vector<std::string> newest(locations.end() - 3, locations.end());
    std::sort(newest.begin(), newest.end());
    EXPECT_EQ(copies, newest);
    const std::string lastValue = "value " + std::to_string(GetParam().copies - 1);
    EXPECT_EQ(readFile(locations.back()), lastValue);
    EXPECT_EQ(timed.data(kKey), lastValue);
    for (const auto& name : otherNames) {
        EXPECT_TRUE(fs::exists(folder() / name)) << name;
    }
}

// Twelve copies in one millisecond end in "-10" to "-12", which come after "-9" in time.
INSTANTIATE_TEST_SUITE_P(Copies, XdgDefaultsDatabaseKeptCopiesTest,
                         ::testing::Values(KeptCopiesCase{"OneSecondApart", 5, 1.0},
                                           KeptCopiesCase{"AcrossADayBoundary", 5, 6 * 3600.0},
                                           KeptCopiesCase{"SameMillisecond", 12, 0.0}),
                         testing::CaseName());

// The copy just made is the one the log points to, so it stays even when its time sorts first.
TEST_F(XdgDefaultsDatabaseSetAsideTest, ACopyMadeAfterTheClockWentBackIsKept) {
    ASSERT_TRUE(timed.set(kKey, "value"));
    std::vector<std::string> earlier;
    for (int i = 0; i < 3; ++i) {
        earlier.push_back(timed.setAside(kKey).value());
        clock.advance(1.0);
    }
    clock.advance(-3600.0);

    const auto latest = timed.setAside(kKey);

    ASSERT_TRUE(latest.has_value());
    EXPECT_TRUE(fs::exists(*latest));
    EXPECT_FALSE(fs::exists(earlier[0]));
    EXPECT_TRUE(fs::exists(earlier[1]));
    EXPECT_TRUE(fs::exists(earlier[2]));
}

struct NothingToSetAsideCase {
    std::string name;
    std::string key;
    std::function<void(const fs::path& folder)> prepare;
};

class XdgDefaultsDatabaseNothingToSetAsideTest
    : public XdgDefaultsDatabaseSetAsideTest,
      public ::testing::WithParamInterface<NothingToSetAsideCase> {};

TEST_P(XdgDefaultsDatabaseNothingToSetAsideTest, MakesNoCopy) {
    fs::create_directories(folder());
    GetParam().prepare(folder());
    const auto before = allPaths(scratch.path());

    EXPECT_EQ(timed.setAside(GetParam().key), std::nullopt);

    EXPECT_EQ(allPaths(scratch.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, XdgDefaultsDatabaseNothingToSetAsideTest,
    ::testing::Values(
        NothingToSetAsideCase{"NothingStored", kKey, [](const fs::path&) {}},
        NothingToSetAsideCase{"KeyOutsideTheFolder", "../escaped",
                              [](const fs::path& folder) {
                                  std::ofstream(folder.parent_path() / "escaped") << "outside";
                              }},
        NothingToSetAsideCase{
            "HiddenKey", ".hidden",
            [](const fs::path& folder) { std::ofstream(folder / ".hidden") << "hidden"; }},
        NothingToSetAsideCase{"FolderInPlaceOfTheValue", kKey,
                              [](const fs::path& folder) { fs::create_directory(folder / kKey); }},
        NothingToSetAsideCase{"LargerThanACopyMayBe", kKey,
                              [](const fs::path& folder) {
                                  std::ofstream(folder / kKey) << "{}";
                                  fs::resize_file(folder / kKey,
                                                  XdgDefaultsDatabase::maximumSetAsideSize + 1);
                              }}),
    testing::CaseName());

TEST_F(XdgDefaultsDatabaseTest, ContainsAValueEvenWhenItIsTooLargeToRead) {
    EXPECT_FALSE(database.contains(kKey));
    ASSERT_TRUE(database.set(kKey, "{}"));
    EXPECT_TRUE(database.contains(kKey));
    fs::resize_file(folder() / kKey, XdgDefaultsDatabase::maximumValueSize + 1);
    EXPECT_EQ(database.data(kKey), std::nullopt);
    EXPECT_TRUE(database.contains(kKey));
    EXPECT_FALSE(database.contains("other"));
}

TEST_F(XdgDefaultsDatabaseTest, ContainsNothingUnderAFolderOrAKeyThatIsNoFileName) {
    fs::create_directories(folder() / kKey);
    std::ofstream(folder().parent_path() / "escaped") << "outside";
    EXPECT_FALSE(database.contains(kKey));
    EXPECT_FALSE(database.contains("../escaped"));
}

TEST_F(XdgDefaultsDatabaseTest, PreferencesThatDoNotLoadAreSetAsideBeforeTheSave) {
    ASSERT_TRUE(database.set(kKey, "{\"targetApps\":["));
    PreferencesStore store(database);
    std::vector<std::string> locations;
    store.onDamagedDocumentSetAside = [&](const std::string& location) {
        locations.push_back(location);
    };
    Preferences record;
    record.hasOnboarded = true;
    store.save(record);

    ASSERT_EQ(locations.size(), 1U);
    EXPECT_EQ(fs::path(locations.front()).parent_path(), folder());
    EXPECT_EQ(readFile(locations.front()), "{\"targetApps\":[");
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
