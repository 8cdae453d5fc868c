#include "engine/vehicle/VehicleWheel.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace {
// Spin-up of a wheel in the air, rad/s gained per N·m each second (a light wheel).
constexpr float kAirSpinPerTorque = 0.6f;
// Damping while the spring extends, against the tuning's damper (which acts as it compresses).
constexpr float kReboundDamping = 1.6f;
}  // namespace

void VehicleWheel::OnEnable() {
    world_ = PhysicsWorld::Instance();
    if (world_) world_->AddStepListener(this);
}

void VehicleWheel::OnDisable() {
    if (world_ && PhysicsWorld::Instance() == world_) world_->RemoveStepListener(this);
    world_ = nullptr;
    grounded_ = false;
    springForce_ = 0.f;
}

Rigidbody* VehicleWheel::Body() {
    if (!body_.get()) body_ = GetComponentInParent<Rigidbody>();
    return body_.get();
}

float VehicleWheel::compression() const {
    if (!grounded_) return 0.f;
    return Mathf::Clamp01((suspensionDistance + radius - hitDistance_) / suspensionDistance);
}

float VehicleWheel::rpm() const { return angularVelocity_ * 60.f / (2.f * Mathf::PI); }

Vector3 VehicleWheel::WheelCenter() const {
    Rigidbody* rb = body_.get();
    const Vector3 down = rb ? -rb->transform()->up() : -transform()->up();
    const float drop = grounded_ ? std::clamp(hitDistance_ - radius, 0.f, suspensionDistance) : suspensionDistance;
    return transform()->position() + down * drop;
}

void VehicleWheel::Airborne(float dt) {
    grounded_ = false;
    springForce_ = 0.f;
    sideSlip_ = 0.f;
    hitDistance_ = suspensionDistance + radius;
    // A free wheel spins up under drive, slows under its brake and by itself.
    angularVelocity_ += motorTorque * kAirSpinPerTorque * dt;
    const float brake = brakeTorque * kAirSpinPerTorque * dt;
    angularVelocity_ = std::fabs(angularVelocity_) <= brake ? 0.f : angularVelocity_ - std::copysign(brake, angularVelocity_);
    angularVelocity_ *= 1.f - std::min(1.f, 0.5f * dt);
    spin_ = Mathf::Repeat(spin_ + angularVelocity_ * dt * Mathf::Rad2Deg, 360.f);
}

void VehicleWheel::OnPhysicsPreStep(float dt) {
    Rigidbody* rb = Body();
    if (!rb || !rb->inSimulation() || rb->isKinematic() || !world_) {
        grounded_ = false;
        springForce_ = 0.f;
        return;
    }
    // A parked car may sleep; only drive wakes it.
    if (rb->IsSleeping()) {
        if (motorTorque == 0.f) return;
        rb->WakeUp();
    }
    Transform* car = rb->transform();
    const Vector3 up = car->up();
    const Vector3 top = transform()->position();
    const float reach = suspensionDistance + radius;
    RaycastHit h;
    if (!world_->RaycastSolid(top, -up, reach, groundMask, rb, &h)) {
        Airborne(dt);
        return;
    }
    grounded_ = true;
    hit_ = h;
    hitDistance_ = h.distance;

    // Suspension: spring on the travel used, damper on how fast the body closes in.
    Rigidbody* ground = h.rigidbody();
    const bool groundMoves = ground && ground != rb;
    auto groundVelocity = [&](const Vector3& p) { return groundMoves ? ground->GetPointVelocity(p) : Vector3::zero(); };
    const float travel = reach - h.distance;
    const float closing = -Vector3::Dot(rb->GetPointVelocity(top) - groundVelocity(h.point), up);
    // Springs return slower than they compress (rebound damping), so a landing
    // settles instead of throwing the car back into the air.
    float force = spring * travel + damper * closing * (closing < 0.f ? kReboundDamping : 1.f);
    // Past the end of its travel the suspension is a stiff bump stop that soaks
    // up the blow: it stops this corner's closing speed within the step.
    if (travel > suspensionDistance) {
        force += 4.f * spring * (travel - suspensionDistance);
        if (closing > 0.f) force += closing * rb->EffectiveMassAt(top, up) * std::clamp(solveShare, 0.f, 1.f) / dt;
    }
    force = std::max(0.f, force);
    springForce_ = force;
    rb->AddForceAtPosition(up * force, h.point);
    if (groundMoves && !ground->isKinematic()) ground->AddForceAtPosition(-up * force, h.point);

    // The tyre's frame on the ground.
    const Vector3 n = h.normal;
    Vector3 fwd = Vector3::ProjectOnPlane(Quaternion::AngleAxis(steerAngle, up) * car->forward(), n).normalized();
    if (fwd.sqrMagnitude() < 0.5f) return;  // standing on a wall
    const Vector3 side = Vector3::Cross(n, fwd);
    // Grip pushes nearer the height of the centre of mass, so cornering does not roll the car over.
    const Vector3 com = rb->worldCenterOfMass();
    const Vector3 at = h.point + n * (Vector3::Dot(com - h.point, n) * (1.f - rollInfluence));
    const Vector3 v = rb->GetPointVelocity(at) - groundVelocity(at);
    // Gravity of the coming step counts too: a braked car on a slope holds still
    // instead of creeping one step's worth of gravity every step.
    const Vector3 vNext = v + world_->gravity() * dt;
    const float vFwd = Vector3::Dot(v, fwd);
    const float vSide = Vector3::Dot(vNext, side);
    sideSlip_ = Vector3::Dot(v, side);

    // Every wheel of the car works from the same body state (its pushes land
    // together in the step), so each cancels only its share of the slip; a full
    // share each would overshoot, and pushing one after the other would favour
    // whichever wheel goes first and pull the car to one side.
    const float share = std::clamp(solveShare, 0.f, 1.f);
    const float massFwd = rb->EffectiveMassAt(at, fwd) * share;
    const float massSide = rb->EffectiveMassAt(at, side) * share;
    float jSide = -vSide * massSide * sideGrip * sideGripScale;
    const float jDrive = motorTorque / radius * dt;
    const float jBrakeMax = brakeTorque / radius * dt;
    const float jStop = -Vector3::Dot(vNext, fwd) * massFwd;
    float jFwd = jDrive + std::clamp(jStop, -jBrakeMax, jBrakeMax);
    const float limit = grip * force * dt;
    const float total = std::sqrt(jFwd * jFwd + jSide * jSide);
    if (total > limit && total > 0.f) {
        jFwd *= limit / total;
        jSide *= limit / total;
    }
    const Vector3 impulse = fwd * jFwd + side * jSide;
    rb->AddForceAtPosition(impulse / dt, at, ForceMode::Force);
    if (groundMoves && !ground->isKinematic()) ground->AddForceAtPosition(-impulse / dt, at, ForceMode::Force);
    angularVelocity_ = vFwd / radius;
    spin_ = Mathf::Repeat(spin_ + angularVelocity_ * dt * Mathf::Rad2Deg, 360.f);
}

void VehicleWheel::LateUpdate() {
    Transform* m = model.get();
    Rigidbody* rb = body_.get();
    if (!m || !rb) return;
    m->SetPositionAndRotation(WheelCenter(), rb->transform()->rotation() * Quaternion::AngleAxis(steerAngle, Vector3::up()) *
                                                 Quaternion::AngleAxis(spin_, Vector3::right()));
}
