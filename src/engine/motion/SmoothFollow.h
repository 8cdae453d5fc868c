#pragma once
// A chase camera that trails its target: it keeps `distance` metres behind the
// target's heading and `height` metres above it, easing toward both so turns and
// bumps read as a swing rather than a snap, and always looks at the target.
// Runs in LateUpdate, after whatever moved the target in Update. Turning the
// component off (SetEnabled(false)) leaves the camera where it is, so other code
// may take it over (a finish glide, a scripted shot).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

class SmoothFollow : public Component {
public:
    // --- Settings --------------------------------------------------------------------
    // What to follow; nothing moves while it is empty or destroyed.
    Ref<Transform> target;
    // Horizontal distance behind the target, in metres.
    float distance = 10.f;
    // Height above the target, in metres.
    float height = 5.f;
    // How fast the height catches up (per second; 0 freezes the height).
    float heightDamping = 2.f;
    // How fast the heading catches up (per second; 0 freezes the heading).
    float rotationDamping = 3.f;

    // --- Control -----------------------------------------------------------------------
    // Jumps straight to the resting pose behind the target (after a respawn or a cut).
    void Snap();

    void LateUpdate() override;

private:
    void Place(float yawDegrees, float y);
};
