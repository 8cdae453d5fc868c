#pragma once
// Starts a level visit in the gameplay scene until the boarding line-up takes
// over that job: one frame after the level controller's setup it stands the car
// on the start (the respawn point the setup chose), then paces the countdown
// ("2", "1", "GO !!!") at one step a second of game time; "GO !!!" starts driving.
#include "engine/Engine.h"

class CarController;

class LevelStarter : public Component {
public:
    Ref<CarController> car;
    // Game seconds from the car standing at the start to the first countdown step.
    float firstStepDelay = 1.f;
    float stepInterval = 1.f;

    void Start() override;

private:
    Task Run();
    void StandAtStart();
};
