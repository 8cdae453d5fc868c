#pragma once
// A simulated body. Its colliders are the solid colliders on its object and on
// children without a body of their own; it may be added to an object that
// already has colliders (scenery that starts to fall) and removed again, which
// turns them back into static scenery.
//
// Poses: the body moves its transform after every step. Moving the transform
// yourself teleports the body (velocity kept). A kinematic body is moved only by
// its transform (or MovePosition/MoveRotation) and pushes dynamic bodies it meets.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

class btRigidBody;
class btCompoundShape;
class Collider;
struct PhysicsWorldImpl;

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // --- Mass and damping ---------------------------------------------------------------------
    float mass() const { return mass_; }
    // Kilograms; values below 1e-7 are raised to it.
    void SetMass(float mass);
    // Linear damping per second: each step velocity is scaled by (1 - drag·dt).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Spin is clamped to this many radians per second after each step (default 7).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // --- Kind ---------------------------------------------------------------------------------
    bool isKinematic() const { return isKinematic_; }
    // A kinematic body follows its transform and is not moved by forces or contacts.
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints::FreezeRotation); }
    void SetFreezeRotation(bool freeze);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    // --- Centre of mass -----------------------------------------------------------------------
    // In the body's local space. Automatic (the volume-weighted centre of its
    // solid colliders) until set.
    Vector3 centerOfMass() const { return com_; }
    void SetCenterOfMass(const Vector3& localPoint);
    // Back to the automatic centre of mass.
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // --- Motion -------------------------------------------------------------------------------
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    // Velocity of a point given in the body's local space.
    Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;
    // The mass the body presents to a push at a world point along a unit direction:
    // the impulse that changes that point's speed along it by 1 m/s (0 when immovable).
    float EffectiveMassAt(const Vector3& worldPoint, const Vector3& direction) const;

    // --- Pose ---------------------------------------------------------------------------------
    // The body's pose (the transform's, as of the last step or teleport).
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports body and transform now.
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    // Kinematic: moves there during the next step (pushing what it meets).
    // Dynamic: teleports now.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // --- Forces -------------------------------------------------------------------------------
    // Kinematic bodies ignore forces; forces wake a sleeping body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddForce({x, y, z}, mode); }
    // `force` given in the body's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // At a world point: adds the torque of the lever from the centre of mass.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // About world axes (N·m for Force, rad/s² for Acceleration, ...).
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `position` (moved down by `upwardsModifier` so bodies also
    // lift), falling off linearly to nothing at `radius` (0: no fall-off, any range).
    void AddExplosionForce(float explosionForce, const Vector3& position, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    // --- Sleeping -----------------------------------------------------------------------------
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // --- Moments ------------------------------------------------------------------------------
    void OnEnable() override;
    void OnDisable() override;

    // True while the body takes part in the simulation.
    bool inSimulation() const { return inWorld_; }

private:
    friend class Collider;
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;

    // Bullet flags, gravity and axis factors from the fields above.
    void ApplyFlags();


    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> colliders_;  // solid colliders in the compound, in join order
    std::vector<Collider*> triggers_;   // trigger volumes riding with the body
    PhysicsWorldImpl* world_ = nullptr;
    bool inWorld_ = false;
    bool massDirty_ = false;
    int serial_ = 0;  // non-zero id its colliders share, so they never pair with each other

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.f;
    float dampingDt_ = -1.f;  // step length the Bullet damping was computed for
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    Vector3 com_;
    bool comManual_ = false;
    Vector3 comScale_{1, 1, 1};  // lossy scale the centre of mass offset was computed with

    // Velocities kept while out of the simulation, and before each step (for impacts).
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 preStepVelocity_;

    uint64_t syncedStamp_ = 0;
    int syncedLayer_ = 0;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;
};
