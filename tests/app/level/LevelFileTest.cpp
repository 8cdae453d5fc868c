// Level files: the shipped courses load, and every kind of broken file gives its
// one line naming the file and the problem while the good files still load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "app/level/LevelFile.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kLevels = fs::path(STUNTYARD_SOURCE_CONTENT_DIR) / "levels";

// The smallest level that loads.
json MinimalLevel(const std::string& id) {
    // The raw string is closed and reopened around the id, which goes in unescaped and so must not
    // contain quotes or backslashes. The order of the entries matters to the tests below, which
    // change them by index: pieces[0] is the platform, pieces[1] the finish, and distancePath[0]
    // the only starter.
    return json::parse(R"({
      "name": "Tiny", "levelID": ")" + id + R"(", "time": 30, "reward": 10,
      "start": {"position": [0, 0, 0]},
      "pieces": [
        {"type": "platform", "position": [0, -0.5, 20], "size": [10, 1, 50]},
        {"type": "finish", "position": [0, 2, 30], "size": [10, 4, 2]}
      ],
      "distancePath": [{"position": [0, 1, 0], "starter": true}, {"position": [0, 1, 30]}],
      "drivingLine": [{"position": [0, 0, 0], "speed": 40}, {"position": [0, 0, 40], "speed": 10}]
    })");
}

// A folder that lives as long as the object. Its name is made from the random seed and the name of
// the running test, so the object must be created inside a test body, where current_test_info() is
// not null.
class TempDir {
public:
    TempDir() {
        path_ = fs::temp_directory_path() /
                ("stuntyard_levels_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The same seed and test name give the same path again, so files left by an aborted run
        // are removed first. Otherwise a test that scans the folder could pick them up.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next call reads it.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name) << text; }

private:
    fs::path path_;
};

struct BadFile {
    std::string id;        // file is <id>.json
    std::string text;      // contents; empty: the file is listed but missing
    std::string problem;   // expected in the line
};

// Starts from a valid level and applies one change, so that the reported problem can only come
// from that change.
std::string Mutated(const std::string& id, const std::function<void(json&)>& change) {
    json j = MinimalLevel(id);
    change(j);
    return j.dump(2);
}

}  // namespace

TEST(LevelFile, ShippedLevelsAllLoad) {
    TestWorld world;
    std::vector<std::string> problems;
    std::vector<LevelFile> levels = LevelFile::LoadAll(kLevels, &problems);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Count and order are both fixed here, so adding a shipped level or reordering them means
    // updating this test. ASSERT protects the indexing that follows.
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].levelID, "Level_1");
    EXPECT_EQ(levels[1].levelID, "Level_11");
    EXPECT_EQ(levels[2].levelID, "Level_1_GT");
    for (const LevelFile& level : levels) {
        EXPECT_FALSE(level.PiecesOf(PieceType::Finish).empty()) << level.levelID;
        EXPECT_FALSE(level.PiecesOf(PieceType::FallZone).empty()) << level.levelID;
        EXPECT_GE(level.drivingLine.size(), 2u);
    }
}

TEST(LevelFile, BadFilesGiveOneLineEachAndAreSkipped) {
    TestWorld world;
    TempDir dir;
    const std::vector<BadFile> bad = {
        {"Level_2", "{\n  \"name\": \"x\",\n  \"levelID\": \"Level_2\",,\n}", "parse error at line 3"},
        {"Level_3", Mutated("Level_3", [](json& j) { j.erase("time"); }), "missing field \"time\""},
        {"Level_4", Mutated("Level_4", [](json& j) { j["reward"] = "lots"; }), "\"reward\" must be a whole number"},
        {"Level_5", Mutated("Level_5", [](json& j) { j["pieces"][1]["type"] = "spring"; }),
         "pieces[1]: unknown piece type \"spring\""},
        {"Level_6", Mutated("Level_6", [](json& j) { j["levelID"] = "Level_60"; }),
         "levelID \"Level_60\" does not match the file name"},
        {"Level_7", Mutated("Level_7", [](json& j) { j["pieces"][0]["positon"] = json::array({0, 0, 0}); }),
         "pieces[0] (platform): unknown field \"positon\""},
        {"Level_8", "", "cannot be read"},
        {"Level_9", Mutated("Level_9", [](json& j) { j["pieces"].erase(1); }), "no \"finish\" or \"parkingBay\""},
        {"Level_10", Mutated("Level_10", [](json& j) { j["distancePath"][1]["starter"] = true; }),
         "exactly one starter"},
        {"Level_12", Mutated("Level_12", [](json& j) { j["pieces"][0]["size"] = json::array({1, 2}); }),
         "pieces[0] (platform): field \"size\" must be an array of 3 numbers"},
        {"Level_13", Mutated("Level_13", [](json& j) { j["pieces"][0]["size"] = json::array({1, 0, 2}); }),
         "\"size\" must be larger than 0"},
        {"Level_14", Mutated("Level_14", [](json& j) { j["drivingLine"][0].erase("speed"); }),
         "drivingLine[0]: missing field \"speed\""},
        {"Level_15", Mutated("Level_15", [](json& j) { j["pieces"][1]["name"] = j["pieces"][0]["name"] = "Deck"; }),
         "name \"Deck\" is used twice"},
        {"Level_16", "[1, 2, 3]", "the file must hold one JSON object"},
    };
    // A braced list of pairs that start with a string becomes a JSON object, here one with an
    // empty "levels" array. The good files are listed before the bad ones.
    json catalog = {{"levels", json::array()}};
    for (const char* good : {"Level_1", "Level_20"}) {
        dir.Write(std::string(good) + ".json", MinimalLevel(good).dump());
        catalog["levels"].push_back(std::string(good) + ".json");
    }
    for (const BadFile& b : bad) {
        if (!b.text.empty()) dir.Write(b.id + ".json", b.text);
        catalog["levels"].push_back(b.id + ".json");
    }
    dir.Write("catalog.json", catalog.dump());

    std::vector<std::string> problems;
    std::vector<LevelFile> levels = LevelFile::LoadAll(dir.path(), &problems);

    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].levelID, "Level_1");
    EXPECT_EQ(levels[1].levelID, "Level_20");
    // One problem per bad file, in catalog order, is what lets the loop compare problems[i] with
    // bad[i].
    ASSERT_EQ(problems.size(), bad.size());
    for (size_t i = 0; i < bad.size(); ++i) {
        const std::string file = (dir.path() / (bad[i].id + ".json")).string();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // starts-with test that does not scan the rest of the line.
        EXPECT_EQ(problems[i].rfind("Level file " + file + ": ", 0), 0u) << problems[i];
        EXPECT_NE(problems[i].find(bad[i].problem), std::string::npos) << problems[i];
        EXPECT_EQ(problems[i].find('\n'), std::string::npos) << problems[i];
        // The same line must also reach the log exactly once, not only the problems vector.
        EXPECT_EQ(world.log().Count(problems[i]), 1) << problems[i];
    }
}

TEST(LevelFile, UnusableCatalogFallsBackToTheFolder) {
    TestWorld world;
    TempDir dir;
    // The text lists only Level_1 and lacks its closing brackets. Loading Level_2 as well
    // therefore proves that the folder was scanned, and not that the readable part of the catalog
    // was used. The single problem also shows that catalog.json is not itself tried as a level.
    dir.Write("catalog.json", "{ \"levels\": [ \"Level_1.json\" ");  // cut short
    dir.Write("Level_1.json", MinimalLevel("Level_1").dump());
    dir.Write("Level_2.json", MinimalLevel("Level_2").dump());

    std::vector<std::string> problems;
    std::vector<LevelFile> levels = LevelFile::LoadAll(dir.path(), &problems);

    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("catalog.json: parse error"), std::string::npos) << problems[0];
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].levelID, "Level_1");
    EXPECT_EQ(levels[1].levelID, "Level_2");
}

// The catalog explains its own fields: every key the shipped levels use is described.
TEST(LevelFile, CatalogDescribesEveryFieldTheLevelsUse) {
    json catalog = json::parse(std::ifstream(kLevels / "catalog.json"));
    const json& fields = catalog.at("fields");
    std::set<std::string> missing;
    // Builds a dotted path for each key and looks it up in the catalog: the size of a piece
    // becomes "pieces[].size" and the start position "start.position". The type is spelled out as
    // std::function because the lambda calls itself, which it could not do through an auto
    // variable.
    std::function<void(const json&, const std::string&)> walk = [&](const json& j, const std::string& prefix) {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
                // A set keeps each undescribed key once, however many pieces use it.
                if (!fields.contains(key)) missing.insert(key);
                walk(it.value(), key);
            }
        } else if (j.is_array() && !j.empty() && j[0].is_object()) {
            // Elements share the prefix with "[]" and no index, so one description covers them
            // all. Each element is visited, because optional fields may appear in only some of
            // them. Arrays whose first element is not an object, such as positions, have no keys
            // to check.
            for (const json& e : j) walk(e, prefix + "[]");
        }
    };
    for (const char* file : {"Level_1.json", "Level_11.json", "Level_1_GT.json"})
        walk(json::parse(std::ifstream(kLevels / file)), "");
    std::string list;
    for (const auto& m : missing) list += m + " ";
    EXPECT_TRUE(missing.empty()) << "undescribed fields: " << list;
}
