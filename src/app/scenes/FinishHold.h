#pragma once
// What happens past the finish line until the end dance exists: the car is
// taken out of the player's hands and brakes to a stop, and once it stands
// (at least `holdSeconds` of game time, at most `maxHoldSeconds`) the crossed
// line completes the level
// (FinishTrigger::PlayDelay, which the dance will call once it exists).
#include "engine/Engine.h"

class CarController;

class FinishHold : public Component {
public:
    Ref<CarController> car;
    float holdSeconds = 2.f;
    float maxHoldSeconds = 6.f;

    void Update() override;

private:
    Task Hold();
    bool holding_ = false;
};
