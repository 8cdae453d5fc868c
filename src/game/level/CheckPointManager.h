#pragma once
// Counts the falls of a visit. The first totalChances - 1 falls respawn the car
// at once; the fall that uses the last chance opens the respawn offer. Later
// falls respawn for free again, since the count equals the total only once.
#include "engine/Engine.h"

class CheckPointManager : public Component {
public:
    // --- Access ------------------------------------------------------------------------------
    // The manager of the loaded scene, registered at creation.
    static inline Ref<CheckPointManager> Instance;

    // --- Settings and state ---------------------------------------------------------------------
    int totalChances = 0;
    int currentChances = 0;

    // --- Moments ------------------------------------------------------------------------------
    void Awake() override;

    // --- Operations ------------------------------------------------------------------------------
    // Spends one chance: a free respawn, or the respawn offer for the last one.
    void UpdateChances();
};
