#pragma once
// The progress store object: one per run, created in the first scene and kept
// across scene loads. Its static accessors name the preference keys of the
// player's progress and settings; its static run fields hold what a run
// shares in memory only (level being played, completed/failed/paused flags).
//
// Key spelling matters: some indexed keys have a blank before the number
// ("Stars 12", "Bus 12", "Player 12", "upgrade 12") and some do not
// ("BusSelected12", "PlayerSelected12"). Saved games depend on these exact keys.
#include <string>
#include <vector>

#include "engine/Engine.h"

class DataStorage : public Component {
public:
    // --- Run fields (static: they exist before the store object and outlive every scene) ---
    static inline Ref<DataStorage> instance;
    // Level slot to play: 0–9 stunt, 10–19 short stunt, 20–29 drag.
    static inline int current_level = 0;
    // Garage choices confirmed during this run (analytics only).
    static inline int current_vehicle = 0;
    static inline int current_Player = 0;
    // The two guards of a level visit, cleared only by ResetAll.
    static inline bool level_complete = false;
    static inline bool Level_Fail = false;
    static inline bool IsPause = false;
    static inline bool InBrakezone = false;
    // False until the first level setup; brake zones act only once it is true.
    static inline bool AutoBraking = false;
    // The key of the consent flag.
    static inline std::string userConsent = "UserConsent";
    static inline bool IsAppOpenShown = false;

    // --- Instance fields (live for the whole run with the store object) -----------------
    int maxCars = 0;
    std::vector<int> SelectedCars;
    int maxPlayers = 0;
    std::vector<int> SelectedPlayers;
    // The garages loaded the chosen sets from the store in this run.
    bool filed = false;
    bool filedd = false;

    // --- Moments ------------------------------------------------------------------------
    // Registers the first store object (a duplicate destroys itself) and resets
    // both volumes to 1.0 and vehicle 0 to owned.
    void Awake() override;

    // --- Run state ----------------------------------------------------------------------
    // Every level visit starts unpaused, neither completed nor failed, outside
    // brake zones, with brake zones active.
    static void ResetAll();

    // --- Settings (save at once) -----------------------------------------------------------
    static void SoundVolume(float value);
    static float SoundVolume();
    static void MusicVolume(float value);
    static float MusicVolume();
    static void Rating(int value);
    static int Rating();
    // Steering input: 0 touch-screen buttons, 1 steering wheel, 2 tilt.
    static void DrivingSelection(int value);
    static int DrivingSelection();
    static void AdsCriteria(int value);
    static int AdsCriteria();

    // --- Coins (the new balance; relies on the next save) ---------------------------------
    static void Cash(int value);
    static int Cash();

    // --- Level progress: highest unlocked level per mode, 0–9 (save at once) ----------------
    static void Level(int value);
    static int Level();
    static void Level2(int value);
    static int Level2();
    static void Level3(int value);
    static int Level3();
    // Stars of level slot `level` (relies on the next save).
    static void Stars(int level, int count);
    static int Stars(int level);

    // --- Current selections (properties; save at once) -------------------------------------
    static void CurrentMode(int value);
    static int CurrentMode();
    static void Current_Env(int value);
    static int Current_Env();
    static void CurrentVehicle(int value);
    static int CurrentVehicle();
    static void CurrentPlayer(int value);
    static int CurrentPlayer();

    // --- Garage state per index (rely on the next save) -------------------------------------
    static void VehicleStatus(int n, int value);
    static int VehicleStatus(int n);
    static void PlayerStatus(int n, int value);
    static int PlayerStatus(int n);
    static void VehicleSelectionStatus(int n, int value);
    static int VehicleSelectionStatus(int n);
    static void PlayerSelectionStatus(int n, int value);
    static int PlayerSelectionStatus(int n);
    // One key family shared by both garages, each with its own index.
    static void UpgradeStatus(int n, int value);
    static int UpgradeStatus(int n);
    // Stores "UnlockVehicles" then marks vehicles 0–16 owned.
    static void UnlockAllVehicles(int value);
    // Marks "Bus 0" … "Bus 16" owned, whatever the garage's size.
    static void UnlockVehicles();
    static void Mode2Availability(int value);
    static void Mode3Availability(int value);

    // --- Consent ---------------------------------------------------------------------------
    // True only when the stored consent is exactly 1.
    static bool userConstentAgree();
};
