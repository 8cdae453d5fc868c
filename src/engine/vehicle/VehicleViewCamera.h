#pragma once
// The view camera of a car's viewpoints: fixed on a viewpoint (0), trailing it
// (1), or orbiting it under the player's drag (2). Game code picks the mode and
// the target (a child of the car); setting `view_change` makes the next frame
// jump straight to the new view instead of gliding there. Runs in LateUpdate.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/vehicle/CameraViewSettings.h"

class Transform;

class VehicleViewCamera : public Component {
public:
    enum Mode { Fixed = 0, SmoothFollow = 1, Orbit = 2 };

    // --- What to show --------------------------------------------------------------------
    int mode = SmoothFollow;
    Ref<Transform> target;
    // Set by whoever changes the view; the camera snaps to it and clears the flag.
    bool view_change = false;

    // --- Settings ------------------------------------------------------------------------
    CameraSmoothFollowSettings smoothFollowSettings;
    CameraOrbitSettings orbitSettings;

    // --- Orbit state (degrees, metres) ---------------------------------------------------
    float orbitYaw() const { return yaw_; }
    float orbitPitch() const { return pitch_; }
    float orbitDistance() const { return distance_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void FollowView(Transform* t, float dt, bool snap);
    void OrbitView(Transform* t, float dt, bool snap);

    int lastMode_ = -1;
    Transform* lastTarget_ = nullptr;
    // Orbit: wanted and current angles and distance.
    float wantYaw_ = 0.f, wantPitch_ = 20.f, wantDistance_ = 10.f;
    float yaw_ = 0.f, pitch_ = 20.f, distance_ = 10.f;
    // Follow: trailed heading, height and smoothed direction of motion.
    float followYaw_ = 0.f, followHeight_ = 0.f;
    Vector3 lastTargetPos_;
    Vector3 motion_;
};
