#pragma once
// The camera for a character on foot: it orbits a pivot above the character at
// `cameraDistance`, turned by drag input, follows the character smoothly and is
// pulled in where a wall stands between the two. It starts behind the character.
//
// Orbit input comes from a settable function giving this frame's (x, y) drag, so
// a touch surface, a mouse or a test can drive it; by default it reads the mouse
// axes while the right button is held.
#include <functional>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

class OnFootFollowCamera : public Component {
public:
    // --- Settings (scene data) ----------------------------------------------------------------
    // The character (or any marker) to follow; nothing moves while it is empty.
    Ref<Transform> target;
    // Metres from the pivot.
    float cameraDistance = 4.f;
    // Height of the pivot above the target's origin (about the shoulders).
    float height = 1.6f;
    // Degrees of turn per unit of drag.
    float orbitSensitivity = 3.f;
    // Pitch limits in degrees (positive looks down on the character).
    float minPitch = -10.f;
    float maxPitch = 60.f;
    // How quickly the camera catches up with the character, per second (0: rigidly).
    float followSmoothing = 10.f;
    // Keep walls between the camera and the character out of the way.
    bool avoidWalls = true;
    int wallLayers = Physics::DefaultRaycastLayers;
    // Gap kept between the camera and a wall it was pulled in to.
    float wallPadding = 0.2f;

    // --- Orbit ----------------------------------------------------------------------------------
    // This frame's drag; x turns around, y tilts.
    std::function<Vector2()> orbitInput;
    // Current orbit angles, in degrees.
    float yaw = 0.f;
    float pitch = 15.f;

    // --- Control ---------------------------------------------------------------------------------
    // Puts the camera behind the target at once.
    void Snap();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    Vector3 Pivot() const;
    Vector3 Desired(const Vector3& pivot) const;
    // How far from the pivot along `dir` the camera may go, up to `length`, before a wall
    // (less the padding) is in the way.
    float ClearDistance(const Vector3& pivot, const Vector3& dir, float length) const;
    // A wall stands between the pivot and `point`.
    bool Blocked(const Vector3& pivot, const Vector3& point) const;
};
