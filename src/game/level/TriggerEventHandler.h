#pragma once
// A trigger volume that fires its event every time a body with the tag enters.
#include <string>

#include "engine/Engine.h"

class Collider;

class TriggerEventHandler : public Component {
public:
    // --- Settings (scene data) ------------------------------------------------------------
    Event<> eventToInvoke;
    std::string tagToCheck = "Player";

    // --- Moments ------------------------------------------------------------------------
    void OnTriggerEnter(Collider* other) override;
};
