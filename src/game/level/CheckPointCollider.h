#pragma once
// A fall zone: entering it spends one respawn chance. A car that stays inside
// spends one chance only; leaving and coming back spends another.
#include "engine/Engine.h"

class Collider;

class CheckPointCollider : public Component {
public:
    // --- State ---------------------------------------------------------------------------
    // The player is inside.
    bool Collied = false;

    // --- Moments ------------------------------------------------------------------------
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
};
