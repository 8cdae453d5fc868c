#pragma once
// The game configuration record: every tunable the operator can change
// without a release. It is written and read as one JSON document whose keys
// are the field names below, in this order; reading accepts any order, keeps
// the constructor's value for an absent key and ignores unknown keys.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// --- Nested records -------------------------------------------------------------------

// Rewarded videos that unlock one garage item; 0 unlocks it at once.
struct ItemUnlockData {
    std::string Name;  // a label for the document's author
    int VideosCounter = 0;
};

// Whether the nitro panel and demonstration appear at one level number.
struct NitroPanel {
    bool isNitroPanel = true;
};

// The delay before a ButtonEnableByConfig shows its object, by screen name.
struct buttonEnableTimes {
    std::string name;
    float enableTime = 0.f;
};

// --- The record -----------------------------------------------------------------------

struct JsonGameData {
    std::vector<ItemUnlockData> VideoCounters;        // one per vehicle, garage order
    std::vector<ItemUnlockData> PlayerVideoCounters;  // one per character, garage order
    std::vector<NitroPanel> nitroLevel;               // indexed by level number
    bool IsAdOpen = false;
    bool FirstAd = false;
    bool SecondAd = false;
    bool levelfaiedAd = false;
    bool ShowMidRect = false;
    bool IsCoolDownTimerEnabled = false;
    float CoolDownTotalTime = 0.f;
    int ShowRateUs = 0;
    int ShowRateUsOnQuest = 0;
    int ShowRateUsOnStar = 0;
    bool IsGT_First = false;
    bool IsShowNativeAd = false;
    int stunt = 0;      // layout slot of the stunt mode's button
    int challenge = 0;  // layout slot of the short stunt mode's button
    int gt = 0;         // layout slot of the drag mode's button
    // Fall policy: 0 fails, 1 offers a video respawn, 2 one free respawn then the video.
    int totalSpwanChance = 0;
    int NosDefaultValue = 0;
    int NosOnReward = 0;
    int NosInterval = 0;
    // Level slot of each authored level, looked up by its identifier.
    int Level_1 = 0;
    int Level_2 = 0;
    int Level_3 = 0;
    int Level_4 = 0;
    int Level_5 = 0;
    int Level_6 = 0;
    int Level_7 = 0;
    int Level_8 = 0;
    int Level_9 = 0;
    int Level_10 = 0;
    int Level_11 = 0;
    int Level_12 = 0;
    int Level_13 = 0;
    int Level_14 = 0;
    int Level_15 = 0;
    int Level_16 = 0;
    int Level_17 = 0;
    int Level_18 = 0;
    int Level_19 = 0;
    int Level_20 = 0;
    int Level_1_GT = 0;
    int Level_2_GT = 0;
    int Level_3_GT = 0;
    int Level_4_GT = 0;
    int Level_5_GT = 0;
    int Level_6_GT = 0;
    int Level_7_GT = 0;
    int Level_8_GT = 0;
    int Level_9_GT = 0;
    int Level_10_GT = 0;
    int LowPerformanceOnRam = 3000;
    int MediumPerformanceOnRam = 5000;
    int HighPerformanceOnRam = 8000;
    int SplashLoadingTime = 0;
    std::vector<buttonEnableTimes> _buttonEnableTimes;
    bool isNosEnable = false;
    bool doubleRewardOnComplete = false;

    // --- JSON ------------------------------------------------------------------------
    // The document with keys in field order; `indent` < 0 gives one line.
    std::string ToJson(int indent = -1) const;
    // Parses a document over the constructor's defaults. nullopt, with the
    // parser's reason in `error`, when the text is not a JSON object. A key of
    // the wrong type keeps its default and is named in a warning line.
    static std::optional<JsonGameData> FromJson(std::string_view text, std::string* error = nullptr);
    // Reads a document file (the built-in record); nullopt, with one error line
    // naming the file and the problem, when it cannot be read or parsed.
    static std::optional<JsonGameData> FromFile(const std::string& path);

    // --- Level slots -------------------------------------------------------------------
    // The slot configured for `levelID` ("Level_7", "Level_3_GT"); nullopt for
    // an identifier that is not one of the 30 keys.
    std::optional<int> LevelSlot(std::string_view levelID) const;
};
