#pragma once
// The air-time watch on each car: once no ground is found below the car for
// `Threshold` seconds in a row, the level controller is asked for a revival
// (MainScript::ReSpawnByVideo), unless a ramp jump is under way. One airborne
// spell starts at most one watch; finding ground again ends it.
#include "engine/Engine.h"

class SteerHelperCustom : public Component {
public:
    // --- Settings and state -------------------------------------------------------------------------
    bool onGround = true;
    // Seconds of air time before the revival offer.
    int Threshold = 5;
    // The watch of this airborne spell; kept after the watch ends, until ground is found.
    Coroutine GroundHelper;

    // --- Queries ------------------------------------------------------------------------------------
    bool GetGrounded() const { return onGround; }

    // --- Moments ------------------------------------------------------------------------------------
    // Looks for ground below the car once per physics step.
    void FixedUpdate() override;
    // A car put away (or a watch switched off at the finish) keeps no watch running.
    void OnDisable() override;

private:
    // How far below the car ground still counts, in metres.
    static constexpr float kGroundReach = 80.f;
    bool GroundBelow() const;
    void EndWatch();
    Task Watch();
};
