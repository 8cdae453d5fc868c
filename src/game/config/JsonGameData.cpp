/*
 * Converts the configuration record to JSON text and back. VisitFields hands each document key and
 * its member to a callable, so ToJson, FromJson and LevelSlot differ only in the lambda they pass,
 * and the member's type selects the Write or Read overload. Reading starts from a
 * default-constructed record and overwrites what fits, so a bad value costs a warning and not the
 * whole document. FromFile puts file reading and error lines around FromJson.
 */
#include "game/config/JsonGameData.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "services/TextFile.h"

namespace {

using ordered_json = nlohmann::ordered_json;
using json = nlohmann::json;

// Every field in document order; one visitor serves writing, reading and lookup.
template <class D, class V>
void VisitFields(D& d, V&& v) {
    // A field added to the record needs a line here too, or it is neither written nor read. The
    // string is the document key: after a rename, documents with the old key leave the field at
    // its default.
    v("VideoCounters", d.VideoCounters);
    v("PlayerVideoCounters", d.PlayerVideoCounters);
    v("nitroLevel", d.nitroLevel);
    v("IsAdOpen", d.IsAdOpen);
    v("FirstAd", d.FirstAd);
    v("SecondAd", d.SecondAd);
    v("levelfaiedAd", d.levelfaiedAd);
    v("ShowMidRect", d.ShowMidRect);
    v("IsCoolDownTimerEnabled", d.IsCoolDownTimerEnabled);
    v("CoolDownTotalTime", d.CoolDownTotalTime);
    v("ShowRateUs", d.ShowRateUs);
    v("ShowRateUsOnQuest", d.ShowRateUsOnQuest);
    v("ShowRateUsOnStar", d.ShowRateUsOnStar);
    v("IsGT_First", d.IsGT_First);
    v("IsShowNativeAd", d.IsShowNativeAd);
    v("stunt", d.stunt);
    v("challenge", d.challenge);
    v("gt", d.gt);
    v("totalSpwanChance", d.totalSpwanChance);
    v("NosDefaultValue", d.NosDefaultValue);
    v("NosOnReward", d.NosOnReward);
    v("NosInterval", d.NosInterval);
    v("Level_1", d.Level_1);
    v("Level_2", d.Level_2);
    v("Level_3", d.Level_3);
    v("Level_4", d.Level_4);
    v("Level_5", d.Level_5);
    v("Level_6", d.Level_6);
    v("Level_7", d.Level_7);
    v("Level_8", d.Level_8);
    v("Level_9", d.Level_9);
    v("Level_10", d.Level_10);
    v("Level_11", d.Level_11);
    v("Level_12", d.Level_12);
    v("Level_13", d.Level_13);
    v("Level_14", d.Level_14);
    v("Level_15", d.Level_15);
    v("Level_16", d.Level_16);
    v("Level_17", d.Level_17);
    v("Level_18", d.Level_18);
    v("Level_19", d.Level_19);
    v("Level_20", d.Level_20);
    v("Level_1_GT", d.Level_1_GT);
    v("Level_2_GT", d.Level_2_GT);
    v("Level_3_GT", d.Level_3_GT);
    v("Level_4_GT", d.Level_4_GT);
    v("Level_5_GT", d.Level_5_GT);
    v("Level_6_GT", d.Level_6_GT);
    v("Level_7_GT", d.Level_7_GT);
    v("Level_8_GT", d.Level_8_GT);
    v("Level_9_GT", d.Level_9_GT);
    v("Level_10_GT", d.Level_10_GT);
    v("LowPerformanceOnRam", d.LowPerformanceOnRam);
    v("MediumPerformanceOnRam", d.MediumPerformanceOnRam);
    v("HighPerformanceOnRam", d.HighPerformanceOnRam);
    v("SplashLoadingTime", d.SplashLoadingTime);
    v("_buttonEnableTimes", d._buttonEnableTimes);
    v("isNosEnable", d.isNosEnable);
    v("doubleRewardOnComplete", d.doubleRewardOnComplete);
}

// --- Writing ------------------------------------------------------------------------

ordered_json Write(const ItemUnlockData& r) { return {{"Name", r.Name}, {"VideosCounter", r.VideosCounter}}; }
ordered_json Write(const NitroPanel& r) { return {{"isNitroPanel", r.isNitroPanel}}; }
ordered_json Write(const buttonEnableTimes& r) { return {{"name", r.name}, {"enableTime", r.enableTime}}; }
ordered_json Write(bool b) { return b; }
ordered_json Write(int i) { return i; }
// The library stores the float as a double, so 0.5 prints as 0.5 but 0.1 prints as
// 0.10000000149011612.
ordered_json Write(float f) { return f; }
// The element overloads must be declared above this template: the records live in the global
// namespace, so argument-dependent lookup would not find a Write declared later in this unnamed
// one.
template <class R>
ordered_json Write(const std::vector<R>& list) {
    ordered_json a = ordered_json::array();
    for (const R& r : list) a.push_back(Write(r));
    return a;
}

// --- Reading ------------------------------------------------------------------------
// Each Read returns false when the value has the wrong type; the field then
// keeps what it had.

bool Read(const json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool Read(const json& j, int& out) {
    if (j.is_number_integer()) {
        // Taken as 64 bits first, so that a value outside int's range, such as 3000000000, is
        // refused and not cut down to a different number.
        auto v = j.get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    // A whole number written as 3.0 still means 3; a fraction is a mistake.
    if (j.is_number_float()) {
        double v = j.get<double>();
        // The range test has to precede the cast, because converting a double that does not fit an
        // int is undefined behaviour. Here 2.5 fails the floor test and 1e10 the range test.
        if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

bool Read(const json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}

bool Read(const json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

// Nested records follow the same rules as the top level: absent keys keep
// their defaults, unknown keys are ignored.
bool Read(const json& j, ItemUnlockData& out) {
    if (!j.is_object()) return false;
    bool ok = true;
    // The contains test is required, since operator[] on a const json must not be given an absent
    // key. Using &= and not an early return lets the later fields be read even when this one does
    // not fit.
    if (j.contains("Name")) ok &= Read(j["Name"], out.Name);
    if (j.contains("VideosCounter")) ok &= Read(j["VideosCounter"], out.VideosCounter);
    return ok;
}

bool Read(const json& j, NitroPanel& out) {
    if (!j.is_object()) return false;
    return !j.contains("isNitroPanel") || Read(j["isNitroPanel"], out.isNitroPanel);
}

bool Read(const json& j, buttonEnableTimes& out) {
    if (!j.is_object()) return false;
    bool ok = true;
    if (j.contains("name")) ok &= Read(j["name"], out.name);
    if (j.contains("enableTime")) ok &= Read(j["enableTime"], out.enableTime);
    return ok;
}

template <class R>
bool Read(const json& j, std::vector<R>& out) {
    if (!j.is_array()) return false;
    std::vector<R> list;
    bool ok = true;
    for (const json& e : j) {
        // A bad element is still appended, with defaults where it did not fit, so the positions of
        // later elements do not shift in lists that are indexed by level or garage order. For
        // example, [{"Name": "A", "VideosCounter": "x"}] gives one entry named A with counter 0,
        // and the false result leads to a warning for the whole list's key.
        R r;
        ok &= Read(e, r);
        list.push_back(std::move(r));
    }
    out = std::move(list);
    return ok;
}

}  // namespace

std::string JsonGameData::ToJson(int indent) const {
    ordered_json doc = ordered_json::object();
    // An ordered_json appends each new key at the end, so the text follows VisitFields; a plain
    // json would sort the keys by name.
    VisitFields(*this, [&](const char* key, const auto& field) { doc[key] = Write(field); });
    return doc.dump(indent);
}

std::optional<JsonGameData> JsonGameData::FromJson(std::string_view text, std::string* error) {
    // With the last argument false, a syntax error yields a discarded value and no exception. An
    // array or a bare number parses but is refused below, because the fields are looked up by key.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = doc.is_discarded() ? "not valid JSON" : "not a JSON object";
        return std::nullopt;
    }
    JsonGameData record;
    VisitFields(record, [&](const char* key, auto& field) {
        auto it = doc.find(key);
        // An absent key returns before Read, so it keeps its default without a warning.
        if (it == doc.end()) return;
        if (!Read(*it, field))
            Log::Warning(std::string("Configuration key \"") + key + "\" has a value of the wrong type; "
                         "the parts that do not fit keep their defaults");
    });
    return record;
}

std::optional<int> JsonGameData::LevelSlot(std::string_view levelID) const {
    std::optional<int> slot;
    VisitFields(*this, [&](const char* key, const auto& field) {
        // The type test drops the bools, floats and lists at compile time, and the prefix test
        // drops the other ints: "Level_7" yields its slot, while "stunt" is a real int key but
        // yields nullopt. The match is exact and case-sensitive.
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, int>)
            if (levelID == key && levelID.rfind("Level_", 0) == 0) slot = field;
    });
    return slot;
}

std::optional<JsonGameData> JsonGameData::FromFile(const std::string& path) {
    auto text = ReadTextFile(path);
    if (!text) {
        Log::Error("Cannot read configuration file " + path + ": it does not exist or is not readable");
        return std::nullopt;
    }
    std::string why;
    auto record = FromJson(*text, &why);
    if (!record) Log::Error("Cannot use configuration file " + path + ": " + why);
    return record;
}
