#pragma once
// A deadly volume. One that is part of the track (`istrack`) ends the visit when
// the player's vehicle drops into it: the failure panel at once, with no hint,
// no event and no offer.
#include "engine/Engine.h"

class Collider;

class WhenPlayerSucide : public Component {
public:
    // --- Settings (scene data) -------------------------------------------------------------------
    // The volume is part of the track and ends the visit for the vehicle.
    bool istrack = false;

    // --- Moments ------------------------------------------------------------------------------
    void OnTriggerEnter(Collider* other) override;
};
