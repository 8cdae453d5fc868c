/*
 * Checks how the default data directory is derived from environment variables, and how directory
 * creation behaves when it succeeds, repeats or fails. The first test swaps variables through a
 * scope guard that puts the old values back. The second works under a temporary folder named after
 * the process id and reads reported problems from a log sink that it registers and later removes.
 */
#include "engine/platform/DataDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string, because the pointer from getenv may stop being
        // valid once setenv changes the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(DataDirTest, DefaultFollowsXdgDataHomeElseHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/xdg/data", "/xdg/data/stuntyard"},
        {std::nullopt, "/home/ann/.local/share/stuntyard"},
        {"", "/home/ann/.local/share/stuntyard"},
        {"relative/data", "/home/ann/.local/share/stuntyard"},  // invalid by the XDG rules
    };
    // HOME is pinned so that the fallback rows give the same path on every machine.
    ScopedEnv home("HOME", "/home/ann");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("<unset>"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DefaultDataDir(), c.expected);
    }
}

TEST(DataDirTest, EnsureDirCreatesNestedFoldersAndReportsWhatItCannot) {
    const fs::path root = fs::temp_directory_path() / ("stuntyard-datadir-" + std::to_string(getpid()));
    fs::remove_all(root);
    auto log = std::make_shared<CaptureSink>();
    Log::AddSink(log);

    const fs::path nested = root / "a" / "b" / "c";
    EXPECT_TRUE(EnsureDir(nested.string()));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(EnsureDir(nested.string()));  // already there
    EXPECT_TRUE(log->Lines().empty());

    const fs::path file = root / "file";
    std::ofstream(file) << "x";
    // The target is itself a regular file in one case; in the other a regular file stands where a
    // parent folder is needed.
    for (const fs::path& bad : {file, file / "sub"}) {
        SCOPED_TRACE(bad.string());
        log->Clear();
        EXPECT_FALSE(EnsureDir(bad.string()));
        const auto lines = log->Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(bad.string()), std::string::npos) << lines[0];
    }
    log->Clear();
    EXPECT_FALSE(EnsureDir(""));
    EXPECT_EQ(log->Lines().size(), 1u);

    Log::RemoveSink(log);
    fs::remove_all(root);
}
