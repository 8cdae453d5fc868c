#pragma once
// What happens past the finish line until the end dance exists: the car is
// taken out of the player's hands and brakes to a stop on the parking brake,
// and after `holdSeconds` of game time the crossed line completes the level
// (FinishTrigger::PlayDelay, which the dance will call once it exists).
#include "engine/Engine.h"

class CarController;

class FinishHold : public Component {
public:
    Ref<CarController> car;
    float holdSeconds = 2.f;

    void Update() override;

private:
    Task Hold();
    bool holding_ = false;
};
