#pragma once
// Moves and turns its object at a constant rate, for props that just keep going
// (a plane crossing the sky, a spinning sign). Rates are per second of scaled
// game time, so slow motion and pauses apply, unless told to ignore the time scale.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class AutoMoveAndRotate : public Component {
public:
    struct Rate {
        Vector3 value;
        Space space = Space::Self;
    };
    // --- Settings (scene data) -----------------------------------------------------------
    // Metres per second, along the object's own axes or the world's.
    Rate moveUnitsPerSecond;
    // Degrees per second about each axis (Euler order), own axes or the world's.
    Rate rotateDegreesPerSecond;
    bool ignoreTimescale = false;

    void Update() override;
};
