#pragma once
// One authored level as the gameplay scene is configured with it. Plain data:
// the level controller places, shows and pays out from these fields.
#include <string>

#include "engine/Engine.h"

struct LevelData {
    // Display name; nothing reads it.
    std::string Name;
    // "Level_1" … "Level_20", "Level_1_GT" … "Level_10_GT": the configuration
    // maps this identifier to the slot the level is played in.
    std::string levelID;
    // Time allowance; levels are untimed, so nothing reads it.
    int Time = 0;
    // Where the character, the selection rig and the first respawn point go.
    Ref<Transform> StartingPosition;
    // Coins paid on completion.
    int RewardCash = 0;
    // The level's geometry root; only the played level's root survives setup.
    Ref<GameObject> Obj;
    // Optional intro cut scene.
    Ref<GameObject> CutScene;
    // The sky follows the environment instead; nothing reads it.
    int skyBoxIndex = 0;
};
