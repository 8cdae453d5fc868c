/*
 * Checks JsonGameData as the bridge between JSON text and the typed configuration record. Text
 * goes in through FromJson or FromFile and comes back out through ToJson, and the tests compare
 * both ends: defaults for absent keys, refusal of text that is no JSON object, tolerance of single
 * bad values, and the fixed order of written keys. The shipped built-in file is also checked
 * against the game's catalogs.
 */
#include "game/config/JsonGameData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/TestWorld.h"

namespace {

std::string ContentPath(const std::string& rel) { return std::string(STUNTYARD_SOURCE_CONTENT_DIR) + "/" + rel; }

// The keys as ToJson must write them, in order and with these exact spellings, "totalSpwanChance"
// included. A field added to the record has to be added here at the same position.
std::vector<std::string> DocumentKeyOrder() {
    std::vector<std::string> keys = {"VideoCounters", "PlayerVideoCounters", "nitroLevel", "IsAdOpen", "FirstAd",
                                     "SecondAd", "levelfaiedAd", "ShowMidRect", "IsCoolDownTimerEnabled",
                                     "CoolDownTotalTime", "ShowRateUs", "ShowRateUsOnQuest", "ShowRateUsOnStar",
                                     "IsGT_First", "IsShowNativeAd", "stunt", "challenge", "gt", "totalSpwanChance",
                                     "NosDefaultValue", "NosOnReward", "NosInterval"};
    for (int k = 1; k <= 20; ++k) keys.push_back("Level_" + std::to_string(k));
    for (int k = 1; k <= 10; ++k) keys.push_back("Level_" + std::to_string(k) + "_GT");
    for (const char* k : {"LowPerformanceOnRam", "MediumPerformanceOnRam", "HighPerformanceOnRam", "SplashLoadingTime",
                          "_buttonEnableTimes", "isNosEnable", "doubleRewardOnComplete"})
        keys.push_back(k);
    return keys;
}

TEST(JsonGameDataTest, AnEmptyDocumentGivesTheConstructorDefaults) {
    auto r = JsonGameData::FromJson("{}");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->LowPerformanceOnRam, 3000);
    EXPECT_EQ(r->MediumPerformanceOnRam, 5000);
    EXPECT_EQ(r->HighPerformanceOnRam, 8000);
    // Every other field is 0, false or empty: the record written back equals a fresh one.
    EXPECT_EQ(r->ToJson(), JsonGameData{}.ToJson());
    auto doc = nlohmann::json::parse(r->ToJson());
    for (auto& [key, value] : doc.items()) {
        // The three memory thresholds are the only fields whose defaults are not zero; they are
        // checked by value above.
        if (key.find("PerformanceOnRam") != std::string::npos) continue;
        if (value.is_boolean()) {
            EXPECT_FALSE(value.get<bool>()) << key;
        }
        if (value.is_number()) {
            EXPECT_EQ(value.get<double>(), 0.0) << key;
        }
        if (value.is_array()) {
            EXPECT_TRUE(value.empty()) << key;
        }
    }
}

TEST(JsonGameDataTest, WritingListsTheKeysInDocumentOrder) {
    JsonGameData r;
    r.nitroLevel = {NitroPanel{false}};
    r._buttonEnableTimes = {{"Pause", 1.5f}};
    r.VideoCounters = {{"Jeep", 2}};
    // ordered_json keeps the keys as they stand in the text. Plain nlohmann::json sorts them by
    // name, which would hide the written order.
    auto doc = nlohmann::ordered_json::parse(r.ToJson(4));
    std::vector<std::string> keys;
    for (auto& [key, value] : doc.items()) keys.push_back(key);
    EXPECT_EQ(keys, DocumentKeyOrder());
    EXPECT_EQ(doc["VideoCounters"][0].dump(), R"({"Name":"Jeep","VideosCounter":2})");
    EXPECT_EQ(doc["_buttonEnableTimes"][0].dump(), R"({"name":"Pause","enableTime":1.5})");
}

TEST(JsonGameDataTest, ReadingTakesAnyOrderKeepsDefaultsAndIgnoresUnknownKeys) {
    auto r = JsonGameData::FromJson(R"({
        "doubleRewardOnComplete": true, "Level_3_GT": 22, "unknownKey": [1, 2], "MediumPerformanceOnRam": 6000,
        "nitroLevel": [{}, {"isNitroPanel": false}], "VideoCounters": [{"VideosCounter": 4, "extra": 1}],
        "CoolDownTotalTime": 12.5, "IsAdOpen": true, "NosInterval": 4.0
    })");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->doubleRewardOnComplete);
    EXPECT_EQ(r->Level_3_GT, 22);
    EXPECT_EQ(r->MediumPerformanceOnRam, 6000);
    EXPECT_EQ(r->LowPerformanceOnRam, 3000);
    ASSERT_EQ(r->nitroLevel.size(), 2u);
    EXPECT_TRUE(r->nitroLevel[0].isNitroPanel);  // a nested record's own default
    EXPECT_FALSE(r->nitroLevel[1].isNitroPanel);
    ASSERT_EQ(r->VideoCounters.size(), 1u);
    EXPECT_EQ(r->VideoCounters[0].VideosCounter, 4);
    // Nested records follow the same rules as the outer one: the absent Name stays at its default
    // and the unknown "extra" is skipped.
    EXPECT_EQ(r->VideoCounters[0].Name, "");
    EXPECT_FLOAT_EQ(r->CoolDownTotalTime, 12.5f);
    EXPECT_TRUE(r->IsAdOpen);
    // 4.0 has no fraction, so the integer field takes it; the 2.5 given for "stunt" in the
    // wrong-type test is rejected.
    EXPECT_EQ(r->NosInterval, 4);
}

TEST(JsonGameDataTest, TextThatIsNotADocumentIsRefused) {
    // The first three texts are not valid JSON. The other four are, but their top level is an
    // array, a number, a string or null instead of an object. Each must also fill in the reason.
    for (const char* text : {"", "not json", "{\"IsAdOpen\": tru", "[1, 2]", "5", "\"{}\"", "null"}) {
        std::string why;
        EXPECT_FALSE(JsonGameData::FromJson(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

TEST(JsonGameDataTest, AValueOfTheWrongTypeKeepsItsDefaultAndIsNamed) {
    TestWorld world;
    // One bad value costs only its own field: the call still succeeds and "gt" is read as 2. A
    // null counts as no value, so the threshold stays at 3000 and does not drop to 0.
    auto r = JsonGameData::FromJson(R"({"IsAdOpen": "yes", "stunt": 2.5, "gt": 2, "LowPerformanceOnRam": null})");
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->IsAdOpen);
    EXPECT_EQ(r->stunt, 0);
    EXPECT_EQ(r->gt, 2);
    EXPECT_EQ(r->LowPerformanceOnRam, 3000);
    EXPECT_TRUE(world.log().Contains("\"IsAdOpen\""));
    EXPECT_TRUE(world.log().Contains("\"stunt\""));
}

TEST(JsonGameDataTest, LevelSlotsAreLookedUpByTheirExactKey) {
    JsonGameData r;
    r.Level_7 = 6;
    r.Level_10_GT = 29;
    EXPECT_EQ(r.LevelSlot("Level_7"), 6);
    EXPECT_EQ(r.LevelSlot("Level_10_GT"), 29);
    // Only the level fields can be looked up. Numbers past the last level, another case and a
    // trailing space all fail, and so does LowPerformanceOnRam, although the record has an integer
    // field of that name.
    for (const char* bad : {"Level_21", "Level_11_GT", "level_7", "Level_7 ", "LowPerformanceOnRam", ""})
        EXPECT_FALSE(r.LevelSlot(bad)) << bad;
}

TEST(JsonGameDataTest, TheBuiltInRecordIsCompleteAndReadsBackUnchanged) {
    auto r = JsonGameData::FromFile(ContentPath("config/builtin.json"));
    ASSERT_TRUE(r);
    // Slots are numbered from 0 without gaps: Level_1 to Level_20 take 0 to 19, and Level_1_GT to
    // Level_10_GT take 20 to 29. That makes 30 slots, the same number as the nitroLevel entries
    // expected below.
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(r->LevelSlot("Level_" + std::to_string(k)), k - 1);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(r->LevelSlot("Level_" + std::to_string(k) + "_GT"), 19 + k);
    EXPECT_EQ(r->totalSpwanChance, 2);
    EXPECT_EQ(r->nitroLevel.size(), 30u);
    EXPECT_GT(r->NosDefaultValue, 0);
    EXPECT_GT(r->NosOnReward, 0);
    EXPECT_GT(r->NosInterval, 0);
    EXPECT_GE(r->SplashLoadingTime, 4);
    EXPECT_TRUE(r->IsAdOpen && r->FirstAd && r->SecondAd && r->levelfaiedAd && r->ShowMidRect);
    EXPECT_EQ(r->ShowRateUs, 1);
    EXPECT_EQ(std::vector<int>({r->stunt, r->challenge, r->gt}), std::vector<int>({0, 1, 2}));

    // One unlock entry per garage row of each catalog.
    std::ifstream characters(ContentPath("characters.json"));
    auto chars = nlohmann::json::parse(characters);
    EXPECT_EQ(r->PlayerVideoCounters.size(), chars["characters"].size());
    std::ifstream vehicles(ContentPath("vehicles.json"));
    // Used when vehicles.json cannot be opened. Otherwise the count comes from the file, which may
    // be a bare list or an object with a "vehicles" list.
    size_t vehicleCount = 8;
    if (vehicles) {
        auto v = nlohmann::json::parse(vehicles);
        vehicleCount = (v.is_object() && v.contains("vehicles") ? v["vehicles"] : v).size();
    }
    EXPECT_EQ(r->VideoCounters.size(), vehicleCount);

    // The indented text is read back and both records are written in the same compact form, so a
    // field lost or changed on the way shows up as a difference in the text.
    auto again = JsonGameData::FromJson(r->ToJson(4));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ToJson(), r->ToJson());
}

TEST(JsonGameDataTest, AMissingOrBrokenFileIsNamedInOneLine) {
    TestWorld world;
    EXPECT_FALSE(JsonGameData::FromFile("/nonexistent/builtin.json"));
    EXPECT_TRUE(world.log().Contains("/nonexistent/builtin.json"));
}

}  // namespace
