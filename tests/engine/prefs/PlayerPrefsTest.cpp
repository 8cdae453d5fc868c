/*
 * Tests the preference store both as a purely in-memory map and as an SQLite file, with the weight
 * on what survives a quit, a crash, a failed save, a damaged file or a second process. The fixture
 * gives each test its own directory and a log capture, and closes the store on both sides because
 * PlayerPrefs is static state. Two ways of ending a session matter throughout: Close saves pending
 * changes, while SimulateCrashForTests drops them, so a test that must prove what Save itself
 * wrote uses the latter before opening the store again.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a store file through a connection of its own, as another program would.
void RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before SQLite's buffer is freed, and the connection is closed before
    // the result is asserted, so a failing statement does not leave the file open.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Lets a test build a file with the expected table by hand, so that the damage or version number
// it adds is the one thing wrong with it.
const char* kOurSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;";

// Every test gets its own data directory, an empty in-memory store and a log capture.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of parameterised tests contain a slash, as in
        // "UnsavedChangesAreLostAndSavedOnesIntact/Simulated", which would otherwise turn into a
        // nested folder.
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = fs::temp_directory_path() / ("stuntyard-prefs-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        PlayerPrefs::Close();
        log_ = std::make_shared<CaptureSink>();
        Log::AddSink(log_);
    }

    void TearDown() override {
        // Closing comes first, because it may still write pending changes into the directory that
        // is removed below.
        PlayerPrefs::Close();
        Log::RemoveSink(log_);
        fs::remove_all(dir_);
    }

    // Stands for a normal quit and restart: Close saves what is pending, and Open then has to read
    // it back from the file.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir_.string()));
    }

    fs::path File() const { return dir_ / PlayerPrefs::kFileName; }

    // Store files (side files such as the WAL left out) whose name starts with `prefix`.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && !IsSideFile(name)) found.push_back(entry.path());
        }
        return found;
    }

    // Compares the end of the name with each suffix, so "prefs.sqlite-wal" matches through its
    // last four characters. The size test comes first because the subtraction would wrap around
    // for a name shorter than the suffix.
    static bool IsSideFile(const std::string& name) {
        for (const std::string suffix : {"-wal", "-shm", "-journal"})
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                return true;
        return false;
    }

    fs::path dir_;
    std::shared_ptr<CaptureSink> log_;
};

// Runs `body` in a child process and returns its exit code. The child leaves with
// _exit, skipping every cleanup: for the store that is a crash.
int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit code; -1 keeps that case apart from the codes the
    // body returns.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_F(PlayerPrefsTest, WithoutOpenWorksInMemoryAndCloseEmptiesIt) {
    ASSERT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("Cash", 40);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 40);
    // With no file open, Save still succeeds and clears the unsaved mark, and the values stay
    // readable until Close.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 40);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("Cash"));
    EXPECT_TRUE(log_->Lines().empty());
}

TEST_F(PlayerPrefsTest, ReopenKeepsSavedValuesAndCloseSavesTheRest) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_.string()));  // also creates the missing directory
    PlayerPrefs::SetInt("Level", 3);
    PlayerPrefs::SetInt("Low", INT_MIN);
    PlayerPrefs::SetInt("High", INT_MAX);
    // Floats are compared exactly after the reopen, so they must make the round trip without
    // rounding. The whole number 2.0 must also come back as a float and not turn into an integer.
    PlayerPrefs::SetFloat("Music", 0.3f);
    PlayerPrefs::SetFloat("Whole", 2.0f);
    PlayerPrefs::SetFloat("Negative", -1.25e-7f);
    // The explicit length is needed because a plain C string would end at the NUL: 7 characters of
    // JSON, the NUL and 4 of "tail" make 12.
    PlayerPrefs::SetString("jsonData", std::string("{\"a\":1}\0tail", 12));  // embedded NUL kept
    PlayerPrefs::SetString("Empty", "");
    PlayerPrefs::SetInt("Stars 12", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("Cash", 75);  // not saved explicitly: the normal quit must save it
    Reopen();

    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Low"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("High"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetFloat("Music"), 0.3f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Whole"), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Negative"), -1.25e-7f);
    EXPECT_EQ(PlayerPrefs::GetString("jsonData"), std::string("{\"a\":1}\0tail", 12));
    EXPECT_TRUE(PlayerPrefs::HasKey("Empty"));
    EXPECT_EQ(PlayerPrefs::GetString("Empty", "x"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("Stars 12"), 3);
    // "Stars 1" is a prefix of the stored "Stars 12", so this shows that keys are matched whole.
    EXPECT_FALSE(PlayerPrefs::HasKey("Stars 1"));
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 75);
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_TRUE(log_->Lines().empty());
}

enum class CrashKind { Simulated, ChildProcessDies };

class PlayerPrefsCrashTest : public PlayerPrefsTest, public ::testing::WithParamInterface<CrashKind> {};

TEST_P(PlayerPrefsCrashTest, UnsavedChangesAreLostAndSavedOnesIntact) {
    const std::string dir = dir_.string();
    // Makes one saved set of changes, then an overwrite, a delete and a new key that are left
    // unsaved. The nonzero codes tell a failed Open (1) from a failed Save (2), also across the
    // process boundary. The directory is captured by value.
    auto playThenCrash = [dir] {
        if (!PlayerPrefs::Open(dir)) return 1;
        PlayerPrefs::SetInt("Cash", 100);
        PlayerPrefs::SetString("Name", "ann");
        if (!PlayerPrefs::Save()) return 2;
        PlayerPrefs::SetInt("Cash", 999);
        PlayerPrefs::DeleteKey("Name");
        PlayerPrefs::SetInt("Level", 5);
        return 0;
    };
    if (GetParam() == CrashKind::Simulated) {
        ASSERT_EQ(playThenCrash(), 0);
        PlayerPrefs::SimulateCrashForTests();
        EXPECT_FALSE(PlayerPrefs::IsOpen());
        EXPECT_FALSE(PlayerPrefs::HasKey("Cash"));
    } else {
        // SetUp closed the store, so the child opens its own connection after the fork; SQLite
        // connections must not be carried across one.
        ASSERT_EQ(InChild(playThenCrash), 0);
    }

    ASSERT_TRUE(PlayerPrefs::Open(dir));
    // Cash is back at 100 instead of 999, Name has returned and Level is absent, which is the
    // state at the moment of Save.
    EXPECT_EQ(PlayerPrefs::ToJson(), R"({"Cash":100,"Name":"ann"})");
    EXPECT_TRUE(log_->Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Crash, PlayerPrefsCrashTest,
                         ::testing::Values(CrashKind::Simulated, CrashKind::ChildProcessDies),
                         [](const auto& info) {
                             // These names become part of the test name, and through SetUp part of
                             // the directory name.
                             return info.param == CrashKind::Simulated ? "Simulated" : "ChildProcessDies";
                         });

TEST_F(PlayerPrefsTest, ReadingWithAnotherTypeGivesTheDefaultBeforeAndAfterReopen) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_.string()));
    PlayerPrefs::SetInt("i", 7);
    PlayerPrefs::SetFloat("f", 7.0f);
    PlayerPrefs::SetString("s", "7");
    // The first round reads what the setters left in memory, the second what was loaded from the
    // file, so the type has to be stored along with the value.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "in memory" : "after reopen");
        EXPECT_EQ(PlayerPrefs::GetInt("i", -1), 7);
        EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.f), -1.f);
        EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetFloat("f", -1.f), 7.0f);
        EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetFloat("s", -1.f), -1.f);
        EXPECT_EQ(PlayerPrefs::GetString("s", "d"), "7");
        Reopen();
    }
    // Setting another type replaces the value and its type.
    PlayerPrefs::SetString("i", "now text");
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("i"), "now text");
}

// A row whose value does not match its type tag costs only that key, not the store.
TEST_F(PlayerPrefsTest, RowNotMatchingItsTypeIsSkippedAndTheRestLoads) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_.string()));
    PlayerPrefs::SetInt("Cash", 5);
    PlayerPrefs::Close();
    // Each row breaks a different rule: text under the integer tag 0, a number beyond the 32-bit
    // maximum of 2147483647, and a tag the store does not know. Each is expected to cost one log
    // line.
    RunSql(File(), "INSERT INTO prefs VALUES('Odd', 0, 'text'), ('Huge', 0, 9999999999), ('Tag', 7, 1);");
    ASSERT_TRUE(PlayerPrefs::Open(dir_.string()));
    EXPECT_EQ(PlayerPrefs::ToJson(), R"({"Cash":5})");
    EXPECT_EQ(log_->Lines().size(), 3u);
    EXPECT_TRUE(FilesStartingWith("prefs.sqlite.").empty());
}

TEST_F(PlayerPrefsTest, DeletesReachTheFileOnSave) {
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* expected;
    };
    // Changes to the same key must collapse to the last one: a set followed by a delete leaves
    // nothing behind, and a delete followed by a set leaves the new value.
    const std::vector<Case> cases = {
        {"DeleteKey", [] { PlayerPrefs::DeleteKey("A"); }, R"({"B":2})"},
        {"DeleteAll", [] { PlayerPrefs::DeleteAll(); }, R"({})"},
        {"DeleteAll then set", [] { PlayerPrefs::DeleteAll(); PlayerPrefs::SetInt("C", 3); }, R"({"C":3})"},
        {"set then delete before saving",
         [] { PlayerPrefs::SetInt("C", 3); PlayerPrefs::DeleteKey("C"); }, R"({"A":1,"B":2})"},
        {"delete then set again", [] { PlayerPrefs::DeleteKey("A"); PlayerPrefs::SetInt("A", 9); },
         R"({"A":9,"B":2})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PlayerPrefs::Open(dir_.string()));
        // The file carries over from the previous case, so it is emptied before the common start
        // of A=1 and B=2 is saved.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("A", 1);
        PlayerPrefs::SetInt("B", 2);
        ASSERT_TRUE(PlayerPrefs::Save());
        c.change();
        EXPECT_EQ(PlayerPrefs::ToJson(), c.expected);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::SimulateCrashForTests();  // only what Save wrote counts
        ASSERT_TRUE(PlayerPrefs::Open(dir_.string()));
        EXPECT_EQ(PlayerPrefs::ToJson(), c.expected);
        PlayerPrefs::Close();
    }
}

// A refused save says so and keeps the changes for the next one, instead of
// reporting success and dropping them.
TEST_F(PlayerPrefsTest, FailedSaveKeepsChangesPendingForTheNextSave) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_.string()));
    RunSql(File(), "ALTER TABLE prefs RENAME TO hidden;");  // the file stops taking writes
    // A set and a delete are both pending when the save fails, yet the failure is expected to be
    // logged just once.
    PlayerPrefs::SetInt("Cash", 30);
    PlayerPrefs::DeleteKey("Level");
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    ASSERT_EQ(log_->Lines().size(), 1u);
    EXPECT_NE(log_->Lines()[0].find("Could not save preference store " + File().string()), std::string::npos);

    RunSql(File(), "ALTER TABLE hidden RENAME TO prefs;");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    // Close would save pending changes by itself. Crashing instead proves that Cash reached the
    // file through the repeated Save.
    PlayerPrefs::SimulateCrashForTests();
    ASSERT_TRUE(PlayerPrefs::Open(dir_.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 30);
}

TEST_F(PlayerPrefsTest, ToJsonSortsKeysAndKeepsTypes) {
    PlayerPrefs::SetString("Name", "Ann \"A\"");
    PlayerPrefs::SetFloat("Music", 0.3f);
    PlayerPrefs::SetFloat("Sound", 1.0f);
    PlayerPrefs::SetInt("Stars 2", 3);
    PlayerPrefs::SetInt("Cash", -250);
    // The keys were set in another order, so the sorting is visible. 0.3f has to print as 0.3 and
    // not with the extra digits it gains when widened to double, and 1.0 keeps its decimal point
    // to stay distinct from an integer.
    EXPECT_EQ(PlayerPrefs::ToJson(), R"({"Cash":-250,"Music":0.3,"Name":"Ann \"A\"","Sound":1.0,"Stars 2":3})");
    // The byte 0xFF never occurs in valid UTF-8.
    PlayerPrefs::SetString("Bad", "\xff");  // not UTF-8: replaced, never thrown
    EXPECT_NO_THROW(PlayerPrefs::ToJson());
}

// A file the game cannot use is moved aside intact, reported once, and replaced.
TEST_F(PlayerPrefsTest, UnusableFileIsSetAsideAndReplacedByAFreshStore) {
    struct Case {
        const char* name;
        // Receives the store path inside an existing, empty directory and leaves the file there in
        // the state under test.
        std::function<void(const fs::path&)> make;
        const char* asidePrefix;  // nullptr: the file is fine and stays
        const char* problem;      // part of the log line
    };
    const std::string garbage(4096, 'x');
    const std::vector<Case> cases = {
        {"garbage", [&](const fs::path& f) { WriteFile(f, "not a database " + garbage); },
         "prefs.sqlite.corrupt-", "is corrupt"},
        // The crash left a WAL beside the file; it belongs to the bad file, not to the fresh one.
        {"garbage beside a WAL",
         [&](const fs::path& f) {
             // A real store is used to obtain a real WAL. The crash is essential, because SQLite
             // normally removes the WAL when the last connection closes cleanly.
             ASSERT_TRUE(PlayerPrefs::Open(f.parent_path().string()));
             PlayerPrefs::SetInt("Cash", 500);
             ASSERT_TRUE(PlayerPrefs::Save());
             PlayerPrefs::SimulateCrashForTests();
             ASSERT_TRUE(fs::exists(f.string() + "-wal"));
             WriteFile(f, "not a database " + garbage);
         },
         "prefs.sqlite.corrupt-", "is corrupt"},
        {"foreign tables", [](const fs::path& f) { RunSql(f, "CREATE TABLE scores(x);"); },
         "prefs.sqlite.corrupt-", "other tables"},
        {"wrong columns",
         [](const fs::path& f) { RunSql(f, "CREATE TABLE prefs(k, v); PRAGMA user_version = 1;"); },
         "prefs.sqlite.corrupt-", "wrong columns"},
        {"damaged page",
         [](const fs::path& f) {
             std::string sql = std::string(kOurSchema) + "PRAGMA user_version = 1; BEGIN;";
             // 400 values of 40 bytes give at least 16000 bytes, which pushes the file past the
             // three pages of 4096 bytes checked below.
             for (int i = 0; i < 400; ++i)
                 sql += "INSERT INTO prefs VALUES('Key " + std::to_string(i) + "', 2, '" + std::string(40, 'v') + "');";
             RunSql(f, sql + "COMMIT;");
             std::string bytes = ReadFile(f);
             ASSERT_GT(bytes.size(), 3u * 4096u);
             // Overwrites bytes 4096 to 8191, the second page. The first page with the file header
             // stays intact, so the file still looks like a database until the table is read.
             std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\xAB');  // the table's root page
             WriteFile(f, bytes);
         },
         "prefs.sqlite.corrupt-", "is corrupt"},
        {"newer format",
         [](const fs::path& f) {
             // The table itself is valid and holds a row, so the version number alone must keep
             // the store from loading it.
             RunSql(f, std::string(kOurSchema) + "INSERT INTO prefs VALUES('Cash', 0, 5); PRAGMA user_version = 99;");
         },
         "prefs.sqlite.newer-", "format 99, newer than this game's 1"},
        // A crash while the very first store was being created can leave an empty file.
        {"empty file", [](const fs::path& f) { WriteFile(f, ""); }, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(File());
        // Taken after the file is prepared and before Open touches it, to compare with the
        // set-aside copy byte for byte.
        const std::string original = ReadFile(File());
        std::vector<std::string> sideFiles;
        // The -shm file is not tracked, since SQLite can rebuild it from the WAL.
        for (const char* suffix : {"-wal", "-journal"})
            if (fs::exists(File().string() + suffix)) sideFiles.push_back(suffix);
        // Preparing the file may itself have logged something, and the count below must cover this
        // Open alone.
        log_->Clear();

        ASSERT_TRUE(PlayerPrefs::Open(dir_.string()));
        EXPECT_EQ(PlayerPrefs::ToJson(), "{}");
        if (c.asidePrefix) {
            const auto aside = FilesStartingWith(c.asidePrefix);
            ASSERT_EQ(aside.size(), 1u);
            // Compared without printing: the contents are binary and large.
            EXPECT_TRUE(ReadFile(aside[0]) == original) << "the set-aside file differs from the original";
            for (const std::string& suffix : sideFiles)
                EXPECT_TRUE(fs::exists(aside[0].string() + suffix)) << suffix << " was not moved along";
            const auto lines = log_->Lines();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(File().string()), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
            // The line must name the actual new path, so that a player or maintainer can find the
            // old data.
            EXPECT_NE(lines[0].find("moved it to " + aside[0].string()), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(FilesStartingWith("prefs.sqlite.").empty());
            EXPECT_TRUE(log_->Lines().empty());
        }
        // The fresh store works and survives a reopen.
        PlayerPrefs::SetInt("Cash", 10);
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 10);
        PlayerPrefs::Close();
    }
}

// Both processes open the store, change their own key and a shared one, and save
// one after the other: both own keys land, and the shared key holds the last save.
TEST_F(PlayerPrefsTest, TwoProcessesSavingDisjointKeysBothPersist) {
    // Two pipes order the steps: the child reports on the first that it has the store open, and
    // the parent releases the child's save on the second.
    int ready[2];
    int go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const std::string dir = dir_.string();
    // The fork happens before the parent opens the store, so each process has a connection of its
    // own.
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        close(go[1]);
        char byte = 0;
        if (!PlayerPrefs::Open(dir)) _exit(1);
        PlayerPrefs::SetInt("Child", 1);
        PlayerPrefs::SetInt("Same", 1);
        if (write(ready[1], "r", 1) != 1 || read(go[0], &byte, 1) != 1) _exit(2);
        _exit(PlayerPrefs::Save() ? 0 : 3);
    }
    // Without closing this copy of the write end, the read below would block forever if the child
    // exited early, since a pipe reports its end only once no writer is left.
    close(ready[1]);
    close(go[0]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);  // the child has the store open
    // Both processes have loaded the store before either saves, so the parent's memory never
    // contains Child. A save that rewrote the file from memory would lose that key.
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::SetInt("Parent", 2);
    PlayerPrefs::SetInt("Same", 2);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    int status = 0;
    // Waiting for the child to exit puts its save before the parent's, which is why Same must end
    // as 2.
    waitpid(pid, &status, 0);
    close(ready[0]);
    close(go[1]);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(PlayerPrefs::Save());

    Reopen();
    EXPECT_EQ(PlayerPrefs::ToJson(), R"({"Child":1,"Parent":2,"Same":2})");
}
