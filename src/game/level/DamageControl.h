#pragma once
// Hard contacts cost the driven car health: a tenth of its speed (km/h) per hit.
// A contact that persists (a scrape along a wall) costs at most one hit every
// half second, not one per physics step. Health at or below 0 opens the health
// offer.
#include "engine/Engine.h"

struct Collision;

class DamageControl : public Component {
public:
    // --- State --------------------------------------------------------------------------------
    // Damage may be taken (false during the cooldown after a hit).
    bool flag = true;
    // Seconds of cooldown left.
    float t = 0.f;

    // --- Moments ------------------------------------------------------------------------------
    void OnCollisionStay(const Collision& collision) override;
    // Runs the cooldown down in scaled time.
    void Update() override;

private:
    // The car's speed in km/h: its vehicle controller's, or its body's when it has none.
    float Speed() const;
};
