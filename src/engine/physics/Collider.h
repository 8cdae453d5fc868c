#pragma once
// The base of every collision shape. A collider under a Rigidbody (on the same
// object or a child without a body of its own) is part of that body; one with
// no body above it is static scenery that follows its transform when moved.
// Solid colliders of a body form one compound; trigger colliders stay separate
// volumes that ride with the body and only report overlaps.
//
// Contact events go to every component of the collider's object, and of its
// body's object when that is another one. Like the engine this game was
// designed against, components that are disabled (enabled = false) on an active
// object still receive them, so a disabled behaviour can enable itself on contact.
//
// Leaving the simulation while touching: a collider that is disabled, or whose
// object is deactivated, while it touches or sits inside another, ends those
// pairs; the other side (if it is still in the simulation) receives
// OnTriggerExit / OnCollisionExit at the next fixed step, naming the departed
// collider. The departed side receives nothing. A destroyed collider sends no
// exit at all (there is nothing left to name), and nothing is delivered to or
// about an object whose destruction was requested.
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class btCollisionShape;
class btCollisionObject;
class Rigidbody;
struct PhysicsWorldImpl;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // --- Kind -----------------------------------------------------------------------------
    // Triggers report overlaps (OnTrigger...) and never push anything.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // --- Surface ----------------------------------------------------------------------------
    // Sliding friction of a solid collider (default 0.6); a body uses its first collider's.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    // Restitution, 0 (dead) to 1 (elastic); default 0.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // --- Placement ----------------------------------------------------------------------------
    // The body this collider belongs to, nullptr for static scenery.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape as placed now.
    Bounds bounds() const;
    // True while the collider takes part in the simulation.
    bool inSimulation() const { return home_ != Home::None; }

    // --- Moments ----------------------------------------------------------------------------
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The Bullet shape at `scale` (the transform's world scale), centred on the origin.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
    // Offset of the shape from the transform, in local (unscaled) coordinates.
    virtual Vector3 ShapeCenter() const { return Vector3::zero(); }
    // Approximate volume at `scale`, weighting the automatic centre of mass.
    virtual float Volume(const Vector3& scale) const = 0;
    // Subclasses call this after a size change so the shape is rebuilt.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    friend class Rigidbody;
    enum class Home : uint8_t { None, Standalone, Body };

    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object when standalone
    PhysicsWorldImpl* world_ = nullptr;  // set from OnEnable to OnDisable (or the world's end)
    Home home_ = Home::None;
    Rigidbody* body_ = nullptr;  // compound owner, or the body a standalone trigger rides with
    Vector3 builtScale_{1, 1, 1};
    uint64_t syncedStamp_ = 0;
    int syncedLayer_ = 0;
    bool queued_ = false;
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.f;
};
