/*
 * Places the camera on a sphere around a pivot above the target. LateUpdate turns drag into yaw
 * and pitch, Desired makes a wall-limited position from them, and the camera eases toward it
 * before looking at the pivot. Snap takes the same route without easing. Both check the target
 * first, because the helpers use it unchecked.
 */
#include "engine/motion/OnFootFollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void OnFootFollowCamera::Awake() {
    // A source assigned before Awake is kept.
    if (!orbitInput)
        orbitInput = [] {
            if (!Input::GetMouseButton(1)) return Vector2{};
            return Vector2{Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")};
        };
}

void OnFootFollowCamera::Start() { Snap(); }

Vector3 OnFootFollowCamera::Pivot() const { return target->position() + Vector3::up() * height; }

float OnFootFollowCamera::ClearDistance(const Vector3& pivot, const Vector3& dir, float length) const {
    // The character's own colliders never count as a wall.
    const Transform* root = target->root();
    // The ray reaches past the camera by the padding, so a wall just behind it counts too: with
    // length 4 and padding 0.2, a hit at 4.1 gives 3.9. The first foreign hit decides, which
    // relies on hits arriving nearest first.
    for (const RaycastHit& hit : Physics::RaycastAll(pivot, dir, length + wallPadding, wallLayers,
                                                     QueryTriggerInteraction::Ignore)) {
        if (!hit.collider || hit.collider->transform()->IsChildOf(root)) continue;
        return std::min(length, std::max(0.f, hit.distance - wallPadding));
    }
    return length;
}

bool OnFootFollowCamera::Blocked(const Vector3& pivot, const Vector3& point) const {
    Vector3 toPoint = point - pivot;
    float length = toPoint.magnitude();
    if (length < 1e-4f) return false;
    // Also true when the point is merely within the padding of a wall, since ClearDistance
    // shortens the length there as well.
    return ClearDistance(pivot, toPoint / length, length) < length;
}

Vector3 OnFootFollowCamera::Desired(const Vector3& pivot) const {
    Vector3 wanted = pivot + Quaternion::Euler(pitch, yaw, 0.f) * Vector3(0.f, 0.f, -cameraDistance);
    if (!avoidWalls) return wanted;
    Vector3 toCam = wanted - pivot;
    float length = toCam.magnitude();
    if (length < 1e-4f) return wanted;
    Vector3 dir = toCam / length;
    return pivot + dir * ClearDistance(pivot, dir, length);
}

void OnFootFollowCamera::Snap() {
    if (!target.get()) return;
    // Pitch keeps its current value; just the heading is taken from the target.
    yaw = target->eulerAngles().y;
    Vector3 pivot = Pivot();
    transform()->SetPosition(Desired(pivot));
    transform()->LookAt(pivot);
}

void OnFootFollowCamera::LateUpdate() {
    if (!target.get()) return;
    Vector2 drag = orbitInput ? orbitInput() : Vector2{};
    yaw = Mathf::Repeat(yaw + drag.x * orbitSensitivity, 360.f);
    pitch = Mathf::Clamp(pitch - drag.y * orbitSensitivity, minPitch, maxPitch);

    const Vector3 pivot = Pivot();
    Vector3 wanted = Desired(pivot);
    Vector3 pos = wanted;
    if (followSmoothing > 0.f) {
        // With smoothing 10 and a 0.02 s frame, a fifth of the remaining gap is closed.
        pos = Vector3::Lerp(transform()->position(), wanted, followSmoothing * Time::deltaTime());
        // Never ease through a wall: a blocked view is worse than a jump. Being farther
        // out than wanted is not enough to tell, the camera trails a walking character.
        if (avoidWalls && Blocked(pivot, pos)) pos = wanted;
    }
    transform()->SetPosition(pos);
    transform()->LookAt(pivot);
}
