/*
 * Checks the progress and settings that DataStorage keeps: the preference key behind each
 * accessor, the start-up values, the single store object and the per-visit flags. The static
 * accessors read and write PlayerPrefs, so many tests call them with no store object at all. Tests
 * about launching create one with MakeStore, whose set-up then changes those same preferences.
 * Flags such as current_level are static members too, so they outlive any one store object. The
 * last test follows current_level on into the text of a CurrentLevel label.
 */
#include "game/progress/DataStorage.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Text.h"
#include "game/common/ServicesWorld.h"
#include "game/progress/CurrentLevel.h"

namespace {

class DataStorageTest : public ::testing::Test {
protected:
    // The store sets itself up while the component is being added: callers read the start-up
    // values right after this, without a tick.
    DataStorage* MakeStore(const char* name = "DataStorage") {
        auto* store = GameObject::Create(name)->AddComponent<DataStorage>();
        return store;
    }
    ServicesWorld world;
};

// Each accessor names one key, with or without a blank before an index, and
// either saves at once or leaves the write for the next save.
struct KeyCase {
    const char* what;
    std::function<void()> write;
    const char* key;
    bool saves;
};

TEST_F(DataStorageTest, AccessorsWriteTheirKeysAndSaveAsDocumented) {
    // Index 12 makes the spelling visible: "Stars 12" has a blank and "BusSelected12" has none.
    // Several keys also differ from their accessor's name, as with "Bus 12" for VehicleStatus. A
    // changed spelling would no longer find values stored under the old one.
    const std::vector<KeyCase> cases = {
        {"SoundVolume", [] { DataStorage::SoundVolume(0.4f); }, "Sound", true},
        {"MusicVolume", [] { DataStorage::MusicVolume(0.4f); }, "Music", true},
        {"Cash", [] { DataStorage::Cash(250); }, "Cash", false},
        {"Level", [] { DataStorage::Level(3); }, "Level", true},
        {"Level2", [] { DataStorage::Level2(3); }, "Level2", true},
        {"Level3", [] { DataStorage::Level3(3); }, "Level3", true},
        {"Stars", [] { DataStorage::Stars(12, 3); }, "Stars 12", false},
        {"CurrentMode", [] { DataStorage::CurrentMode(2); }, "CurrentMode", true},
        {"Current_Env", [] { DataStorage::Current_Env(1); }, "CurrentEnv", true},
        {"CurrentVehicle", [] { DataStorage::CurrentVehicle(4); }, "CurrentVehicle", true},
        {"CurrentPlayer", [] { DataStorage::CurrentPlayer(4); }, "CurrentPlayer", true},
        {"VehicleStatus", [] { DataStorage::VehicleStatus(12, 1); }, "Bus 12", false},
        {"PlayerStatus", [] { DataStorage::PlayerStatus(12, 1); }, "Player 12", false},
        {"VehicleSelectionStatus", [] { DataStorage::VehicleSelectionStatus(12, 1); }, "BusSelected12", false},
        {"PlayerSelectionStatus", [] { DataStorage::PlayerSelectionStatus(12, 1); }, "PlayerSelected12", false},
        {"UpgradeStatus", [] { DataStorage::UpgradeStatus(12, 1); }, "upgrade 12", false},
        {"Rating", [] { DataStorage::Rating(1); }, "Rate_Us", true},
        {"DrivingSelection", [] { DataStorage::DrivingSelection(2); }, "DrivingInput", true},
        {"AdsCriteria", [] { DataStorage::AdsCriteria(1); }, "Ads", true},
        {"Mode2Availability", [] { DataStorage::Mode2Availability(1); }, "Mode2Availability", false},
        {"Mode3Availability", [] { DataStorage::Mode3Availability(1); }, "Mode3Availability", false},
    };
    for (const auto& c : cases) {
        // Each row needs an empty store with nothing pending. If the "Sound" key of the first row
        // were still there, the second would count two keys instead of one.
        PlayerPrefs::Close();
        c.write();
        EXPECT_TRUE(PlayerPrefs::HasKey(c.key)) << c.what << " should write \"" << c.key << "\"";
        EXPECT_EQ(PlayerPrefs::All().size(), 1u) << c.what << " wrote other keys too";
        // Cash has saves false, so its write must still be pending here; Level has saves true, so
        // nothing may be.
        EXPECT_EQ(PlayerPrefs::HasUnsavedChanges(), !c.saves) << c.what;
    }
}

// The overloads differ by argument count: Cash() reads and Cash(1234) writes, but for indexed
// values Stars(5) reads and Stars(5, 3) writes.
TEST_F(DataStorageTest, ReadersReturnWhatTheirSettersStored) {
    DataStorage::Cash(1234);
    DataStorage::Stars(5, 3);
    DataStorage::VehicleStatus(7, 1);
    DataStorage::UpgradeStatus(2, 1);
    DataStorage::Current_Env(2);
    DataStorage::SoundVolume(0.25f);
    EXPECT_EQ(DataStorage::Cash(), 1234);
    EXPECT_EQ(DataStorage::Stars(5), 3);
    // Nothing was stored for index 6, so it reads as 0 and shows that index 5 did not spill over.
    EXPECT_EQ(DataStorage::Stars(6), 0);
    EXPECT_EQ(DataStorage::VehicleStatus(7), 1);
    EXPECT_EQ(DataStorage::UpgradeStatus(2), 1);
    EXPECT_EQ(DataStorage::Current_Env(), 2);
    EXPECT_FLOAT_EQ(DataStorage::SoundVolume(), 0.25f);
}

TEST_F(DataStorageTest, AFreshInstallReadsTheStartingProgress) {
    MakeStore();
    EXPECT_EQ(DataStorage::Cash(), 0);
    EXPECT_EQ(DataStorage::CurrentMode(), 0);
    EXPECT_EQ(DataStorage::Current_Env(), 0);
    EXPECT_EQ(DataStorage::Level(), 0);
    EXPECT_EQ(DataStorage::Level2(), 0);
    EXPECT_EQ(DataStorage::Level3(), 0);
    EXPECT_EQ(DataStorage::DrivingSelection(), 0);
    EXPECT_EQ(DataStorage::VehicleStatus(0), 1);
    EXPECT_EQ(DataStorage::VehicleStatus(1), 0);
    EXPECT_FALSE(DataStorage::userConstentAgree());
}

TEST_F(DataStorageTest, EveryLaunchResetsBothVolumesToFull) {
    DataStorage::SoundVolume(0.2f);
    DataStorage::MusicVolume(0.3f);
    // The quieter volumes must be stored before the store exists, because its set-up is what
    // overwrites them. Created first, it would leave 0.2 and 0.3 standing.
    MakeStore();
    EXPECT_FLOAT_EQ(DataStorage::SoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(DataStorage::MusicVolume(), 1.0f);
    // Kept across scene loads, the store does not repeat this volume reset at every scene change.
    EXPECT_EQ(DataStorage::instance.get()->gameObject()->dontDestroyOnLoad(), true);
}

TEST_F(DataStorageTest, ASecondStoreObjectDestroysItselfAndTouchesNothing) {
    DataStorage* first = MakeStore("First");
    // These values differ from the start-up ones, so a second set-up would show: it would put the
    // volume back from 0.5 to 1.
    first->SelectedCars = {2, 5};
    DataStorage::current_level = 13;
    DataStorage::SoundVolume(0.5f);

    // The Ref reads as null once the object is destroyed, which a raw pointer could not show.
    Ref<GameObject> second(GameObject::Create("Second"));
    second->AddComponent<DataStorage>();
    world.Tick();

    EXPECT_FALSE(second.get());
    EXPECT_TRUE(world.log().Has("Destroy duplicate instance"));
    EXPECT_EQ(DataStorage::instance.get(), first);
    EXPECT_EQ(first->SelectedCars, (std::vector<int>{2, 5}));
    EXPECT_EQ(DataStorage::current_level, 13);
    EXPECT_FLOAT_EQ(DataStorage::SoundVolume(), 0.5f);
}

TEST_F(DataStorageTest, UnlockAllVehiclesMarksSeventeenVehiclesOwned) {
    DataStorage::UnlockAllVehicles(1);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockVehicles"), 1);
    for (int n = 0; n <= 16; ++n) EXPECT_EQ(DataStorage::VehicleStatus(n), 1) << n;
    // Indices 0 to 16 make seventeen, so 17 is the first one past the end. The key itself is
    // checked because a status of 0 would not tell an absent key from a stored 0.
    EXPECT_FALSE(PlayerPrefs::HasKey("Bus 17"));
}

TEST_F(DataStorageTest, ConsentCountsOnlyAStoredOne) {
    // Consent is an exact match with 1, not a test for non-zero: 2 and -1 both count as no
    // consent.
    for (auto [stored, agreed] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, false}, {-1, false}}) {
        PlayerPrefs::SetInt("UserConsent", stored);
        EXPECT_EQ(DataStorage::userConstentAgree(), agreed) << stored;
    }
}

TEST_F(DataStorageTest, ResetAllStartsEveryLevelVisitClean) {
    // Every flag starts at the opposite of its reset value, so one that ResetAll skipped would
    // fail below. AutoBraking is the one that resets to true.
    DataStorage::level_complete = true;
    DataStorage::Level_Fail = true;
    DataStorage::IsPause = true;
    DataStorage::InBrakezone = true;
    DataStorage::AutoBraking = false;
    DataStorage::current_level = 7;
    DataStorage::ResetAll();
    EXPECT_FALSE(DataStorage::level_complete);
    EXPECT_FALSE(DataStorage::Level_Fail);
    EXPECT_FALSE(DataStorage::IsPause);
    EXPECT_FALSE(DataStorage::InBrakezone);
    EXPECT_TRUE(DataStorage::AutoBraking);
    // The level to play survives, which is how Restart replays it.
    EXPECT_EQ(DataStorage::current_level, 7);
}

TEST_F(DataStorageTest, CurrentLevelLabelCountsWithinTheMode) {
    auto* go = GameObject::Create("Label");
    // Kept inactive while it is put together, so the label is first switched on with its text and
    // prefix already set.
    go->SetActive(false);
    auto* label = go->AddComponent<CurrentLevel>();
    label->text = go->AddComponent<Text>();
    label->PreString = "LEVEL";
    // The expected number is the remainder of the slot by ten, plus one: slot 9 gives 10, slot 10
    // starts again at 1, and slot 24 gives 4 + 1 = 5.
    for (auto [slot, shown] : std::vector<std::pair<int, const char*>>{
             {0, "LEVEL 1"}, {9, "LEVEL 10"}, {10, "LEVEL 1"}, {24, "LEVEL 5"}, {29, "LEVEL 10"}}) {
        // The slot has to be set before activation, since switching the label on is what refreshes
        // its text. Switching it off after each row makes the next activation a real change.
        DataStorage::current_level = slot;
        go->SetActive(true);
        EXPECT_EQ(label->text->text, shown) << slot;
        go->SetActive(false);
    }
}

}  // namespace
