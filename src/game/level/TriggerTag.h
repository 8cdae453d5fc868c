#pragma once
// Which object a trigger volume sees entering. A car's colliders may sit on
// child objects of the tagged car, so a collider counts as the tagged body when
// either its own object or the object of the body it belongs to carries the tag.
#include <string_view>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

// The object that stands for the entering collider: its body's object, else its own.
inline GameObject* EnteringObject(const Collider* other) {
    if (!other) return nullptr;
    if (Rigidbody* body = other->attachedRigidbody()) return body->gameObject();
    return other->gameObject();
}

// True when the collider's object or its body's object is tagged `tag`.
inline bool IsTagged(const Collider* other, std::string_view tag) {
    if (!other) return false;
    if (other->gameObject()->CompareTag(tag)) return true;
    GameObject* owner = EnteringObject(other);
    return owner && owner->CompareTag(tag);
}
