#include "engine/motion/CharacterMotor.h"

#include <cmath>

#include "engine/motion/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace {
// The ground ray starts this far up inside the capsule so a foot sunk slightly into
// the floor still finds it.
constexpr float kRayLift = 0.1f;
// Steps after a take-off before the ground may catch the character again, so the
// floor it leaves does not count as landing.
constexpr int kJumpLockSteps = 5;
}  // namespace

void CharacterMotor::Awake() {
    body_ = GetComponent<Rigidbody>();
    capsule_ = GetComponent<CapsuleCollider>();
    animator_ = GetComponentInChildren<Animator>();
    if (body_) body_->SetFreezeRotation(true);
    if (capsule_) {
        // The motor sets the pace itself; friction would only drag the feet.
        capsule_->SetFriction(0.f);
        capsuleHeight_ = capsule_->height();
        capsuleCenter_ = capsule_->center();
    }
}

void CharacterMotor::Move(const Vector3& moveIn, bool crouch, bool jump) {
    if (!body_) return;
    const float dt = Time::fixedDeltaTime();
    Vector3 move{moveIn.x, 0.f, moveIn.z};
    if (move.sqrMagnitude() > 1.f) move = move.normalized();

    CheckGround();
    // Walk along the slope underfoot rather than into it.
    Vector3 local = transform()->InverseTransformDirection(Vector3::ProjectOnPlane(move, groundNormal_));
    turn_ = std::atan2(local.x, local.z);
    forward_ = local.z;

    if (turnTowardMove) {
        float rate = Mathf::Lerp(stationaryTurnSpeed, movingTurnSpeed, std::fabs(forward_));
        float want = turn_ * Mathf::Rad2Deg;
        float step = Mathf::Clamp(want, -rate * dt, rate * dt);
        if (move.sqrMagnitude() > 1e-6f) transform()->Rotate(Vector3::up(), step, Space::World);
    }

    UpdateCrouch(crouch);

    // Half stick walks, full stick runs.
    float amount = std::max(0.f, forward_);
    float pace = amount <= 0.5f ? walkSpeed * amount / 0.5f : walkSpeed + (runSpeed - walkSpeed) * (amount - 0.5f) / 0.5f;
    if (crouching_) pace *= crouchSpeedMultiplier;

    Vector3 v = body_->velocity();
    if (grounded_) {
        Vector3 flat = transform()->forward();
        flat.y = 0.f;
        Vector3 ahead = flat.normalized() * pace;
        v = {ahead.x, v.y, ahead.z};
        if (jump && !crouching_) {
            v.y = jumpPower;
            grounded_ = false;
            jumpLock_ = kJumpLockSteps;
            onJump.Invoke();
        } else {
            stride_ += pace * dt;
            if (strideLength > 0.f && stride_ >= strideLength) {
                stride_ -= strideLength;
                onFootstep.Invoke();
            }
        }
        body_->SetVelocity(v);
    } else {
        // Airborne: momentum carries on; extra gravity makes the fall feel weighty.
        if (body_->useGravity() && gravityMultiplier != 1.f)
            body_->AddForce(Physics::gravity() * (gravityMultiplier - 1.f), ForceMode::Acceleration);
    }
    FeedAnimator();
}

void CharacterMotor::CheckGround() {
    if (jumpLock_ > 0) {
        --jumpLock_;
        grounded_ = false;
        groundNormal_ = Vector3::up();
        return;
    }
    const bool was = grounded_;
    const Vector3 origin = transform()->position() + Vector3::up() * kRayLift;
    grounded_ = false;
    groundNormal_ = Vector3::up();
    for (const RaycastHit& hit : Physics::RaycastAll(origin, Vector3::down(), kRayLift + groundCheckDistance, groundLayers,
                                                     QueryTriggerInteraction::Ignore)) {
        if (hit.collider && hit.collider->attachedRigidbody() == body_) continue;  // our own capsule
        grounded_ = true;
        groundNormal_ = hit.normal;
        break;
    }
    if (grounded_ && !was) {
        stride_ = 0.f;
        onLand.Invoke();
    }
}

void CharacterMotor::UpdateCrouch(bool crouch) {
    if (!capsule_) return;
    if (crouch && grounded_ && !crouching_) {
        crouching_ = true;
        capsule_->SetHeight(capsuleHeight_ * 0.5f);
        capsule_->SetCenter(capsuleCenter_ * 0.5f);
    } else if (!crouch && crouching_) {
        // Stand up only where there is headroom.
        const Vector3 origin = transform()->position() + Vector3::up() * (capsuleHeight_ * 0.5f);
        for (const RaycastHit& hit : Physics::RaycastAll(origin, Vector3::up(), capsuleHeight_ * 0.5f, groundLayers,
                                                         QueryTriggerInteraction::Ignore))
            if (!hit.collider || hit.collider->attachedRigidbody() != body_) return;
        crouching_ = false;
        capsule_->SetHeight(capsuleHeight_);
        capsule_->SetCenter(capsuleCenter_);
    }
}

void CharacterMotor::FeedAnimator() {
    if (!animator_) return;
    animator_->SetFloat("Forward", forward_);
    animator_->SetFloat("Turn", turn_);
    animator_->SetBool("Crouch", crouching_);
    animator_->SetBool("OnGround", grounded_);
    if (!grounded_ && body_) animator_->SetFloat("Jump", body_->velocity().y);
}
