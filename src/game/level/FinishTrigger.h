#pragma once
// The finish line. Crossing it marks the line as crossed (the jump handling
// then leaves the finish cameras alone) and shows the finish camera; the level
// is completed by the end-dance sequence, which calls PlayDelay.
#include "engine/Engine.h"

class Collider;

class FinishTrigger : public Component {
public:
    // --- Run state ----------------------------------------------------------------------------
    // Cleared at the first frame of every level visit.
    static inline bool FinishLineCrossed = false;

    // --- Settings (scene data) -------------------------------------------------------------------
    // Seconds before the level-complete panel; the end dance adds its own duration.
    float Delay = 6.f;
    Event<> OnHittingFinishTrigger;
    Ref<GameObject> finishCamera;

    // --- Moments ------------------------------------------------------------------------------
    void OnTriggerEnter(Collider* other) override;

    // --- Operations ------------------------------------------------------------------------------
    // Completes the level (once) with this trigger's Delay; the argument is not used.
    void PlayDelay(float delay);
    // Raises OnHittingFinishTrigger.
    void Wait();
};
