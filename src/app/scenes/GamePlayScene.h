#pragma once
// Scene 4, "GamePlay": every authored level (built hidden; the level controller
// keeps the played one), the gameplay canvas, the sun and the sky of the stored
// environment, the chase and effects cameras, the engine mixer with "engineVol",
// and the chosen car from the vehicle catalog standing at the start. Driving
// starts through the countdown.
#include <functional>
#include <string>

#include "engine/Engine.h"

class CarController;
class MainScript;
struct GamePlayCanvas;

struct GamePlaySceneOptions {
    // The autopilot drives the player's car and a stand-in player answers the panels.
    bool autoplay = false;
    // The stand-in's answer to the revival and double-reward offers.
    bool acceptOffers = false;
    // Called inside the build once the scene exists: the autopilot, tests.
    std::function<void(MainScript& main, CarController& car, GamePlayCanvas& canvas)> extend;
};

// Registers the builder as build index 4 under "GamePlay".
void RegisterGamePlayScene(GamePlaySceneOptions options = {});
// Builds the scene into the current (empty) scene.
void BuildGamePlayScene(const GamePlaySceneOptions& options = {});

// The vehicle package's hooks into the game's rules (jump state, brake zones,
// the stored sound volume); set once per process, they read only static state.
void InstallVehicleHooks();
