#pragma once
// A third-person character on a capsule: Move(direction, crouch, jump) once per
// physics step walks or runs it along its facing, turns it toward where it is
// asked to go, keeps it on the ground or lets it jump and fall. The capsule's
// body keeps its rotation frozen; the motor turns the character itself.
//
// Needs a Rigidbody and a CapsuleCollider on the same object, the capsule standing
// on the object's origin (the feet). An Animator on the object or a child, when
// present, gets the usual parameters: "Forward", "Turn", "Crouch", "OnGround", "Jump".
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

class Animator;
class CapsuleCollider;
class Rigidbody;

class CharacterMotor : public Component {
public:
    // --- Settings (per character) -----------------------------------------------------------
    // Metres per second at half stick (a walk) and at full stick (a run); in between
    // the pace rises smoothly.
    float walkSpeed = 2.f;
    float runSpeed = 5.f;
    // Pace factor while crouching.
    float crouchSpeedMultiplier = 0.5f;
    // Degrees per second the character turns toward its move direction, standing and at a run.
    float stationaryTurnSpeed = 180.f;
    float movingTurnSpeed = 360.f;
    // Off while something else steers the character (an automatic walk along a path):
    // it then only moves along the way it faces, by the forward part of the input.
    bool turnTowardMove = true;
    // Upward speed of a jump, m/s.
    float jumpPower = 6.f;
    // Gravity while airborne, as a multiple of the world's (snappier jumps).
    float gravityMultiplier = 2.f;
    // How far below the feet still counts as standing.
    float groundCheckDistance = 0.2f;
    // What counts as ground.
    int groundLayers = Physics::DefaultRaycastLayers;
    // Metres walked per footstep, for onFootstep.
    float strideLength = 1.4f;

    // --- Events --------------------------------------------------------------------------------
    Event<> onJump;
    Event<> onLand;
    Event<> onFootstep;

    // --- Driving -------------------------------------------------------------------------------
    // Call once per physics step (FixedUpdate). `move` is a world direction, its length
    // the stick amount (clamped to 1); its vertical part is ignored.
    void Move(const Vector3& move, bool crouch, bool jump);

    // --- State ---------------------------------------------------------------------------------
    bool isGrounded() const { return grounded_; }
    bool isCrouching() const { return crouching_; }
    // The forward part of the last move in the character's frame (0..1 when moving ahead).
    float forwardAmount() const { return forward_; }
    // Radians to turn toward the last move (negative: to the left).
    float turnAmount() const { return turn_; }
    Vector3 groundNormal() const { return groundNormal_; }

    void Awake() override;

private:
    void CheckGround();
    void UpdateCrouch(bool crouch);
    void FeedAnimator();

    Rigidbody* body_ = nullptr;
    CapsuleCollider* capsule_ = nullptr;
    Animator* animator_ = nullptr;
    float capsuleHeight_ = 2.f;
    Vector3 capsuleCenter_;
    bool grounded_ = false;
    bool crouching_ = false;
    float forward_ = 0.f;
    float turn_ = 0.f;
    Vector3 groundNormal_ = Vector3::up();
    float stride_ = 0.f;
    int jumpLock_ = 0;  // steps after a jump during which the ground check is skipped
};
