#pragma once
// One ray hit: where, facing which way, how far along the ray, and what.
#include "engine/core/Math.h"

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.f;
    Collider* collider = nullptr;

    // The hit collider's body (nullptr for static scenery).
    Rigidbody* rigidbody() const;
    // The hit body's transform, or the collider's own when it has no body.
    Transform* transform() const;
};
