#pragma once
// Removes any other car that drives into the volume (opponents leaving the course).
#include "engine/Engine.h"

class Collider;

class DestroyOpponent : public Component {
public:
    void OnTriggerEnter(Collider* other) override;
};
