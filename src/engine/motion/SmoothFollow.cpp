/*
 * Each LateUpdate eases the heading and the height separately toward the target's, then Place
 * builds the pose from the two; Snap gives Place the target's own values, with no easing.
 */
#include "engine/motion/SmoothFollow.h"

#include "engine/time/Time.h"

void SmoothFollow::LateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    const float dt = Time::deltaTime();
    const Vector3 targetPos = t->position();
    // Closes a share of the remaining gap each frame: damping 3 at a 0.02 s step covers 6% of it.
    float yaw = Mathf::LerpAngle(transform()->eulerAngles().y, t->eulerAngles().y, rotationDamping * dt);
    float y = Mathf::Lerp(transform()->position().y, targetPos.y + height, heightDamping * dt);
    Place(yaw, y);
}

void SmoothFollow::Snap() {
    Transform* t = target.get();
    if (!t) return;
    Place(t->eulerAngles().y, t->position().y + height);
}

void SmoothFollow::Place(float yawDegrees, float y) {
    // Both callers have already checked that the target exists.
    Transform* t = target.get();
    const Vector3 targetPos = t->position();
    // Only the heading is followed: the camera stays level while the target pitches
    // and rolls over ramps.
    Vector3 behind = Quaternion::Euler(0.f, yawDegrees, 0.f) * Vector3::forward() * distance;
    Vector3 pos = targetPos - behind;
    pos.y = y;
    transform()->SetPosition(pos);
    transform()->LookAt(targetPos);
}
