/*
 * Maps the player's progress and settings onto PlayerPrefs keys through pairs of overloads: the
 * longer argument list writes, the shorter reads, so VehicleStatus(3, 1) stores and
 * VehicleStatus(3) fetches. Some setters save at once, while others only set the value and wait
 * for a later save. Awake keeps a single store object across scenes, and ResetAll touches only
 * flags in memory.
 */
#include "game/progress/DataStorage.h"

#include "engine/prefs/PlayerPrefs.h"

namespace {

// Puts nothing between prefix and number, so the blank in a key like "Bus 3" has to be part of the
// prefix.
std::string Indexed(const char* prefix, int n) { return prefix + std::to_string(n); }

void SetIntSaved(const char* key, int value) {
    // The save that follows covers the whole store, so it also carries earlier unsaved writes such
    // as Cash or Stars.
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}

void SetFloatSaved(const char* key, float value) {
    PlayerPrefs::SetFloat(key, value);
    PlayerPrefs::Save();
}

}  // namespace

void DataStorage::Awake() {
    if (instance && instance.get() != this) {
        Log::Info("Destroy duplicate instance");
        Destroy(gameObject());
        // Leaving here keeps a duplicate from replacing the registered instance and from putting
        // the volumes back to 1.0 in the middle of a run.
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    // Every launch starts at full volume with the first car owned.
    SoundVolume(1.0f);
    MusicVolume(1.0f);
    // Has no save of its own and comes after the two that do, so it waits for a later one.
    VehicleStatus(0, 1);
}

// The level slot and the garage choices are left alone, so a retry plays the same level with the
// same car.
void DataStorage::ResetAll() {
    level_complete = false;
    Level_Fail = false;
    IsPause = false;
    InBrakezone = false;
    AutoBraking = true;
}

void DataStorage::SoundVolume(float value) { SetFloatSaved("Sound", value); }
float DataStorage::SoundVolume() { return PlayerPrefs::GetFloat("Sound"); }
void DataStorage::MusicVolume(float value) { SetFloatSaved("Music", value); }
float DataStorage::MusicVolume() { return PlayerPrefs::GetFloat("Music"); }
void DataStorage::Rating(int value) { SetIntSaved("Rate_Us", value); }
int DataStorage::Rating() { return PlayerPrefs::GetInt("Rate_Us"); }
void DataStorage::DrivingSelection(int value) { SetIntSaved("DrivingInput", value); }
int DataStorage::DrivingSelection() { return PlayerPrefs::GetInt("DrivingInput"); }
void DataStorage::AdsCriteria(int value) { SetIntSaved("Ads", value); }
int DataStorage::AdsCriteria() { return PlayerPrefs::GetInt("Ads"); }

// Replaces the balance instead of adding to it: to pay 50 coins on top of 200, the caller passes
// 250.
void DataStorage::Cash(int value) { PlayerPrefs::SetInt("Cash", value); }
int DataStorage::Cash() { return PlayerPrefs::GetInt("Cash"); }

// Overwrites without comparing, as Level2 and Level3 do. Storing 3 over 7 would take progress
// back, so the caller has to check before writing.
void DataStorage::Level(int value) { SetIntSaved("Level", value); }
int DataStorage::Level() { return PlayerPrefs::GetInt("Level"); }
void DataStorage::Level2(int value) { SetIntSaved("Level2", value); }
int DataStorage::Level2() { return PlayerPrefs::GetInt("Level2"); }
void DataStorage::Level3(int value) { SetIntSaved("Level3", value); }
int DataStorage::Level3() { return PlayerPrefs::GetInt("Level3"); }
// One key family serves every mode because it is indexed by slot: the third drag level is slot 22,
// stored under "Stars 22".
void DataStorage::Stars(int level, int count) { PlayerPrefs::SetInt(Indexed("Stars ", level), count); }
int DataStorage::Stars(int level) { return PlayerPrefs::GetInt(Indexed("Stars ", level)); }

void DataStorage::CurrentMode(int value) { SetIntSaved("CurrentMode", value); }
int DataStorage::CurrentMode() { return PlayerPrefs::GetInt("CurrentMode"); }
void DataStorage::Current_Env(int value) { SetIntSaved("CurrentEnv", value); }
int DataStorage::Current_Env() { return PlayerPrefs::GetInt("CurrentEnv"); }
// Separate from the static current_vehicle, which lives in memory only; writing one does not
// update the other.
void DataStorage::CurrentVehicle(int value) { SetIntSaved("CurrentVehicle", value); }
int DataStorage::CurrentVehicle() { return PlayerPrefs::GetInt("CurrentVehicle"); }
void DataStorage::CurrentPlayer(int value) { SetIntSaved("CurrentPlayer", value); }
int DataStorage::CurrentPlayer() { return PlayerPrefs::GetInt("CurrentPlayer"); }

void DataStorage::VehicleStatus(int n, int value) { PlayerPrefs::SetInt(Indexed("Bus ", n), value); }
int DataStorage::VehicleStatus(int n) { return PlayerPrefs::GetInt(Indexed("Bus ", n)); }
void DataStorage::PlayerStatus(int n, int value) { PlayerPrefs::SetInt(Indexed("Player ", n), value); }
int DataStorage::PlayerStatus(int n) { return PlayerPrefs::GetInt(Indexed("Player ", n)); }
void DataStorage::VehicleSelectionStatus(int n, int value) { PlayerPrefs::SetInt(Indexed("BusSelected", n), value); }
int DataStorage::VehicleSelectionStatus(int n) { return PlayerPrefs::GetInt(Indexed("BusSelected", n)); }
void DataStorage::PlayerSelectionStatus(int n, int value) {
    PlayerPrefs::SetInt(Indexed("PlayerSelected", n), value);
}
int DataStorage::PlayerSelectionStatus(int n) { return PlayerPrefs::GetInt(Indexed("PlayerSelected", n)); }
void DataStorage::UpgradeStatus(int n, int value) { PlayerPrefs::SetInt(Indexed("upgrade ", n), value); }
int DataStorage::UpgradeStatus(int n) { return PlayerPrefs::GetInt(Indexed("upgrade ", n)); }

void DataStorage::UnlockAllVehicles(int value) {
    PlayerPrefs::SetInt("UnlockVehicles", value);
    UnlockVehicles();
}

void DataStorage::UnlockVehicles() {
    // The upper bound is inclusive, so 17 keys are written, and none is saved until a later save.
    for (int n = 0; n <= 16; ++n) VehicleStatus(n, 1);
}

void DataStorage::Mode2Availability(int value) { PlayerPrefs::SetInt("Mode2Availability", value); }
void DataStorage::Mode3Availability(int value) { PlayerPrefs::SetInt("Mode3Availability", value); }

// Takes the key from the userConsent field, so code that stores the answer must use the same key.
bool DataStorage::userConstentAgree() { return PlayerPrefs::GetInt(userConsent) == 1; }
