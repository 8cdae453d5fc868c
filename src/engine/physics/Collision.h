#pragma once
// What a contact event hands to OnCollisionEnter/Stay/Exit. Every vector is in
// world space and seen from the receiving side: normals point from the other
// collider toward the receiver.
#include <vector>

#include "engine/core/Math.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    // Negative while the shapes overlap.
    float separation = 0.f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    // --- The other side -------------------------------------------------------------
    Collider* collider = nullptr;
    // The other collider's body, nullptr for static scenery.
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    // The other body's transform, or the other collider's when it has no body.
    Transform* transform = nullptr;

    // --- The contact ------------------------------------------------------------------
    // Other's velocity minus the receiver's, taken before the step that made the
    // contact, so an impact reads at its full speed.
    Vector3 relativeVelocity;
    // Total impulse the solver applied to the receiver in the step (N·s).
    Vector3 impulse;
    // Empty for OnCollisionExit.
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};
