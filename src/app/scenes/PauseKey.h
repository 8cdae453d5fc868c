#pragma once
// Escape (or a gamepad's Start button) pauses
// a level being driven and resumes it from the pause panel, the way a desktop
// player expects; it does the same as the on-screen pause and resume buttons.
#include "engine/Engine.h"

class MainScript;

// The pause as the scene wires it to its button and key: the controller's pause
// (clock stopped, pause panel, interstitial a second later) with the game frozen.
void PauseLevel(MainScript* main);

class PauseKey : public Component {
public:
    void Update() override;
};
