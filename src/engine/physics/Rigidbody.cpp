/*
 * Wraps one Bullet rigid body and keeps the settings in its own fields, so they can be changed
 * before the body exists or while it is out of the simulation. Enabling creates the Bullet objects
 * once, applies the flags and hands the body to the world. Setters store the value first, then
 * touch Bullet only if the body is there, and leave shape or mass centre changes to the world's
 * rebuild. Forces need a dynamic body in the simulation and are dropped otherwise. Pose changes go
 * through the transform, or wait as a target when the body is kinematic.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

// Defined here because the header only forward-declares the Bullet types, and unique_ptr needs
// them complete to destroy them.
Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

// --- Moments --------------------------------------------------------------------------------

void Rigidbody::OnEnable() {
    PhysicsWorld* w = PhysicsWorld::Instance();
    if (!w) {
        PhysicsWorld::WarnNoWorld();
        return;
    }
    // Built on the first enable and reused afterwards. The inertia of (1, 1, 1) is only a starting
    // value, as the compound has no shapes yet.
    if (!body_) {
        compound_ = std::make_unique<btCompoundShape>(true);
        btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get(), btVector3(1, 1, 1));
        body_ = std::make_unique<btRigidBody>(info);
        // Bullet's default thresholds put slow but moving bodies to sleep; ours only rest.
        body_->setSleepingThresholds(0.1f, 0.1f);
    }
    world_ = w->impl_.get();
    // Flags go on before the world receives the body, because Bullet looks at the kinematic and
    // gravity flags when a body is added.
    ApplyFlags();
    world_->BodyEnabled(this);
}

// Does nothing if the body never joined a world. The Bullet objects are kept for the next enable.
void Rigidbody::OnDisable() {
    if (world_ && inWorld_) world_->BodyDisabled(this);
}

// Needs body_ to exist. Rebuilds every flag from the fields, so it can be called again after any
// of them changes.
void Rigidbody::ApplyFlags() {
    int cf = body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isKinematic_) cf |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body_->setCollisionFlags(cf);
    const int flags = body_->getFlags();
    if (useGravity_ && !isKinematic_) {
        body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(world_ ? world_->world.getGravity() : btVector3(0, -9.81f, 0));
    } else {
        // The flag stops Bullet from giving the body the world's gravity again when it is added or
        // when world gravity changes; zeroing gravity alone would not last.
        body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
    // A frozen axis gets factor 0 and a free one 1, which Bullet multiplies into the motion on
    // that world axis.
    auto keep = [this](RigidbodyConstraints f) { return HasFlag(constraints_, f) ? 0.f : 1.f; };
    body_->setLinearFactor(btVector3(keep(RigidbodyConstraints::FreezePositionX),
                                     keep(RigidbodyConstraints::FreezePositionY),
                                     keep(RigidbodyConstraints::FreezePositionZ)));
    body_->setAngularFactor(btVector3(keep(RigidbodyConstraints::FreezeRotationX),
                                      keep(RigidbodyConstraints::FreezeRotationY),
                                      keep(RigidbodyConstraints::FreezeRotationZ)));
    // No step has a negative length, so this marks the damping as not computed for any step.
    dampingDt_ = -1.f;
}

// --- Mass and damping ----------------------------------------------------------------------

void Rigidbody::SetMass(float mass) {
    mass_ = std::max(mass, 1e-7f);
    if (!inWorld_ || isKinematic_) return;
    // Fallback for a body without shapes, since zero inertia would mean it cannot spin. Mass 2
    // gives 0.2 per axis, the same as a solid sphere of radius 0.5.
    btVector3 inertia(0.1f * mass_, 0.1f * mass_, 0.1f * mass_);
    if (compound_->getNumChildShapes() > 0) compound_->calculateLocalInertia(mass_, inertia);
    body_->setMassProps(mass_, inertia);
    // setMassProps changes only the local inertia; this carries it over to world axes at the
    // current rotation.
    body_->updateInertiaTensor();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(0.f, drag);
    dampingDt_ = -1.f;
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(0.f, angularDrag);
    dampingDt_ = -1.f;
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    if (body_) {
        ApplyFlags();
        // A sleeping body would otherwise hang in place after gravity is switched on.
        body_->activate();
    }
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) { maxAngularVelocity_ = std::max(0.f, radiansPerSecond); }

// --- Kind ------------------------------------------------------------------------------------

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // Targets left from the kinematic state must not move the body later.
    hasMovePosition_ = hasMoveRotation_ = false;
    // A released body starts from rest, as a frozen car should when it is let go.
    velocity_ = angularVelocity_ = Vector3::zero();
    if (!body_) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    ApplyFlags();
    if (inWorld_) world_->RebuildBody(this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (body_) ApplyFlags();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    const uint32_t bits = static_cast<uint32_t>(constraints_);
    const uint32_t rot = static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
    // Sets or clears the three rotation bits together and leaves position constraints as they are.
    SetConstraints(static_cast<RigidbodyConstraints>(freeze ? (bits | rot) : (bits & ~rot)));
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    if (inWorld_) massDirty_ = true;
}

// --- Centre of mass ---------------------------------------------------------------------------

void Rigidbody::SetCenterOfMass(const Vector3& localPoint) {
    com_ = localPoint;
    comManual_ = true;
    if (inWorld_) world_->RebuildBody(this);
}

void Rigidbody::ResetCenterOfMass() {
    comManual_ = false;
    if (inWorld_) world_->RebuildBody(this);
}

Vector3 Rigidbody::worldCenterOfMass() const { return transform()->TransformPoint(com_); }

// --- Motion -------------------------------------------------------------------------------------

Vector3 Rigidbody::velocity() const { return inWorld_ ? FromBt(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    if (!inWorld_ || isKinematic_) return;
    body_->setLinearVelocity(ToBt(v));
    // Setting a velocity does not wake a Bullet body by itself. A zero velocity lets a resting
    // body sleep on.
    if (v.sqrMagnitude() > 0.f) body_->activate();
}

Vector3 Rigidbody::angularVelocity() const {
    return inWorld_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    if (!inWorld_ || isKinematic_) return;
    body_->setAngularVelocity(ToBt(w));
    if (w.sqrMagnitude() > 0.f) body_->activate();
}

// Linear velocity plus spin × lever from the centre of mass. With velocity (1, 0, 0), spin (0, 2,
// 0) and lever (3, 0, 0) the point moves at (1, 0, -6).
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
    return GetPointVelocity(transform()->TransformPoint(localPoint));
}

float Rigidbody::EffectiveMassAt(const Vector3& worldPoint, const Vector3& direction) const {
    if (!inWorld_ || isKinematic_) return 0.f;
    // The denominator is the speed gained per unit impulse. Through the centre of a 4 kg body it
    // is 0.25, giving 4; off centre, the added spin raises it and the result drops.
    const float denominator = body_->computeImpulseDenominator(ToBt(worldPoint), ToBt(direction));
    return denominator > 1e-12f ? 1.f / denominator : 0.f;
}

// --- Pose ---------------------------------------------------------------------------------------

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

// The next sync sees the moved transform and teleports the body (queries sync first).
void Rigidbody::SetPosition(const Vector3& position) { transform()->SetPosition(position); }
void Rigidbody::SetRotation(const Quaternion& rotation) { transform()->SetRotation(rotation); }

void Rigidbody::MovePosition(const Vector3& position) {
    if (!isKinematic_ || !inWorld_) {
        SetPosition(position);
        return;
    }
    // Only stored, so a later call before the step replaces the earlier target.
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!isKinematic_ || !inWorld_) {
        SetRotation(rotation);
        return;
    }
    moveRotation_ = rotation.normalized();
    hasMoveRotation_ = true;
}

// --- Forces ---------------------------------------------------------------------------------------

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!inWorld_ || isKinematic_) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            // Writing the velocity directly bypasses the axis factors, so they are multiplied in
            // here to keep frozen axes still.
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
    body_->activate();
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(transform()->rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!inWorld_ || isKinematic_) return;
    const btVector3 f = ToBt(force);
    // Bullet expects the point relative to the centre of mass, not in world space.
    const btVector3 rel = ToBt(position) - body_->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: body_->applyForce(f, rel); break;
        case ForceMode::Acceleration: body_->applyForce(f * mass_, rel); break;
        case ForceMode::Impulse: body_->applyImpulse(f, rel); break;
        // Multiplying by mass cancels it for the linear part only; the spin gained still depends
        // on the inertia.
        case ForceMode::VelocityChange: body_->applyImpulse(f * mass_, rel); break;
    }
    body_->activate();
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!inWorld_ || isKinematic_) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Acceleration:
            // Inertia ignored: the spin changes by torque × dt over the coming step.
            body_->setAngularVelocity(body_->getAngularVelocity() +
                                      t * Time::fixedDeltaTime() * body_->getAngularFactor());
            break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            // Adds the spin directly, whatever the inertia: 5 means 5 rad/s more on a free axis.
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    body_->activate();
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(transform()->rotation() * torque, mode);
}

// Fall-off uses the true distance, while the direction starts from the lowered point. With force
// 500, radius 10, modifier 4 and a body 3 to the side, fall-off is 0.7 and direction (0.6, 0.8,
// 0), so the force is (210, 280, 0). It acts at the centre of mass and adds no spin.
void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!inWorld_ || isKinematic_) return;
    const Vector3 com = worldCenterOfMass();
    const float distance = Vector3::Distance(com, position);
    if (radius > 0.f && distance > radius) return;
    const float falloff = radius > 0.f ? 1.f - distance / radius : 1.f;
    Vector3 dir = com - (position - Vector3::up() * upwardsModifier);
    // A body right at the lowered point has no direction to normalize, so it is pushed straight
    // up.
    dir = dir.sqrMagnitude() > 1e-8f ? dir.normalized() : Vector3::up();
    AddForce(dir * (explosionForce * falloff), mode);
}

// --- Sleeping ----------------------------------------------------------------------------------------

bool Rigidbody::IsSleeping() const { return inWorld_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Sleep() {
    if (!inWorld_ || isKinematic_) return;
    // Cleared first so the body does not resume its old motion when woken.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // The true argument forces activation, which Bullet otherwise skips for kinematic bodies.
    if (inWorld_) body_->activate(true);
}
