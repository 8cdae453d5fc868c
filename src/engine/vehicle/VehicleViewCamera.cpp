/*
 * Places the camera each frame from a target transform: copied exactly, trailed with smoothing, or
 * orbited by mouse. LateUpdate decides whether this frame must snap, runs the view for the mode,
 * then stores the target's position, from which FollowView works out the velocity next frame. In
 * the trailing and orbiting views a snap sets the smoothed values straight to their goals, so
 * nothing carries over from the previous view.
 */
#include "engine/vehicle/VehicleViewCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace {
// Heading in degrees: 0 along +Z, 90 along +X.
float YawOf(const Vector3& v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }
// Smoothing for the orbit: a damping of 0 or less means no smoothing at all.
float Approach(float damping, float dt) { return damping > 0.f ? Mathf::Clamp01(damping * dt) : 1.f; }
}  // namespace

// Makes the next LateUpdate see a new target and snap. The pointer is only compared, never
// dereferenced.
void VehicleViewCamera::OnEnable() { lastTarget_ = nullptr; }

void VehicleViewCamera::LateUpdate() {
    Transform* t = target.get();
    // Leaving before the flag is cleared keeps a pending `view_change` until there is a target.
    if (!t) return;
    const bool snap = view_change || mode != lastMode_ || t != lastTarget_;
    view_change = false;
    lastMode_ = mode;
    lastTarget_ = t;
    const float dt = Time::deltaTime();
    switch (mode) {
        case Fixed:
            transform()->SetPositionAndRotation(t->position(), t->rotation());
            break;
        case Orbit:
            OrbitView(t, dt, snap);
            break;
        default:
            FollowView(t, dt, snap);
            break;
    }
    lastTargetPos_ = t->position();
}

void VehicleViewCamera::FollowView(Transform* t, float dt, bool snap) {
    const CameraSmoothFollowSettings& s = smoothFollowSettings;
    const Vector3 p = t->position();
    // The target's motion, smoothed, from its path between frames.
    if (snap || dt <= 0.f) {
        // After a snap the stored position may belong to another target, and a zero `dt` cannot be
        // divided by.
        motion_ = Vector3::zero();
    } else {
        const Vector3 v = (p - lastTargetPos_) / dt;
        motion_ = Vector3::Lerp(motion_, v, s.velocityDamping * dt);
    }
    const Vector3 flat = Vector3::ProjectOnPlane(motion_, Vector3::up());
    const Vector3 nose = Vector3::ProjectOnPlane(t->forward(), Vector3::up());
    // A target pointing straight up or down has no heading on the ground, so the last one is kept.
    float wantYaw = nose.sqrMagnitude() > 1e-6f ? YawOf(nose) : followYaw_;
    if (s.followVelocity && flat.magnitude() > 1.f) wantYaw = YawOf(flat);
    const float wantHeight = p.y + s.height;
    if (snap) {
        followYaw_ = wantYaw;
        followHeight_ = wantHeight;
    } else {
        followYaw_ = Mathf::LerpAngle(followYaw_, wantYaw, s.rotationDamping * dt);
        followHeight_ = Mathf::Lerp(followHeight_, wantHeight, s.heightDamping * dt);
    }
    Vector3 pos = p - Quaternion::Euler(0.f, followYaw_, 0.f) * Vector3::forward() * s.distance;
    pos.y = followHeight_;
    transform()->SetPosition(pos);
    transform()->LookAt(p + Vector3::up() * (s.height * s.viewHeightRatio));
}

void VehicleViewCamera::OrbitView(Transform* t, float dt, bool snap) {
    const CameraOrbitSettings& s = orbitSettings;
    if (snap) {
        // A new orbit starts behind the target, a little above it.
        const Vector3 nose = Vector3::ProjectOnPlane(t->forward(), Vector3::up());
        wantYaw_ = yaw_ = nose.sqrMagnitude() > 1e-6f ? YawOf(nose) : 0.f;
        wantPitch_ = pitch_ = std::clamp(20.f, s.minVerticalAngle, s.maxVerticalAngle);
        wantDistance_ = distance_ = std::clamp(s.distance, s.minDistance, s.maxDistance);
    } else {
        // Input moves only the wanted values; the current ones close in on them. An orbitDamping
        // of 5 at 0.02 s covers a tenth of the gap in a frame.
        if (Input::GetMouseButton(0)) {
            wantYaw_ += Input::GetAxis("Mouse X") * s.horizontalSpeed;
            wantPitch_ -= Input::GetAxis("Mouse Y") * s.verticalSpeed;
        }
        wantDistance_ -= Input::mouseScrollDelta().y * s.distanceSpeed;
        wantPitch_ = std::clamp(wantPitch_, s.minVerticalAngle, s.maxVerticalAngle);
        wantDistance_ = std::clamp(wantDistance_, s.minDistance, s.maxDistance);
        yaw_ = Mathf::LerpAngle(yaw_, wantYaw_, Approach(s.orbitDamping, dt));
        pitch_ = Mathf::Lerp(pitch_, wantPitch_, Approach(s.orbitDamping, dt));
        distance_ = Mathf::Lerp(distance_, wantDistance_, Approach(s.distanceDamping, dt));
    }
    const Vector3 p = t->position();
    transform()->SetPosition(p + Quaternion::Euler(pitch_, yaw_, 0.f) * Vector3{0.f, 0.f, -distance_});
    transform()->LookAt(p);
}
