#pragma once
// One wheel of a car: a ray from its object (the top of the suspension travel)
// down the car's own down axis finds the ground; a spring and damper hold the car
// up, and the tyre's grip is applied as impulses where it touches: drive and
// brakes along the tyre, slip cancelled across it, both within a friction circle
// of grip × load. The wheel runs inside the physics step, after every
// FixedUpdate, so it always uses the torques and steering its car set for this
// step. A disabled wheel holds nothing up and grips nothing.
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Rigidbody;
class Transform;

class VehicleWheel : public Component, public PhysicsStepListener {
public:
    // --- Shape and suspension (the car copies its tuning here) ----------------------------------
    float radius = 0.38f;
    float suspensionDistance = 0.22f;  // travel below the wheel's object, m
    float spring = 38000.f;            // N/m
    float damper = 3800.f;             // N·s/m
    float grip = 1.1f;                 // friction coefficient
    float sideGrip = 0.85f;            // share of sideways slip cancelled each step
    float rollInfluence = 0.3f;        // 0: grip acts at the height of the centre of mass
    int groundMask = Physics::DefaultRaycastLayers;

    // --- Role on the car ----------------------------------------------------------------------------
    bool steered = false;
    bool driven = false;
    bool rear = false;  // the handbrake works on rear wheels

    // --- Commands (set by the car each step) --------------------------------------------------------
    float motorTorque = 0.f;    // N·m, negative drives backwards
    float brakeTorque = 0.f;    // N·m, always opposes rolling
    float steerAngle = 0.f;     // degrees, positive to the right
    float sideGripScale = 1.f;  // the handbrake lowers it to let the tail slide
    // Part of the body's slip this wheel cancels: 1 / the car's wheels on the ground.
    float solveShare = 0.25f;

    // --- State ------------------------------------------------------------------------------------------
    bool isGrounded() const { return grounded_; }
    // The ground under the wheel (valid while grounded).
    const RaycastHit& groundHit() const { return hit_; }
    // Load on the tyre this step, N.
    float suspensionForce() const { return springForce_; }
    // 0 at full droop, 1 at full travel.
    float compression() const;
    // Spin in revolutions per minute (positive rolling forwards).
    float rpm() const;
    // Sideways sliding speed at the tyre, m/s (skid marks and sounds read it).
    float sideSlip() const { return sideSlip_; }
    // World position of the wheel's centre.
    Vector3 WheelCenter() const;

    // --- Looks -----------------------------------------------------------------------------------------------
    // Moved each frame to the wheel's centre, turned by steering and spin.
    Ref<Transform> model;

    // --- Moments -----------------------------------------------------------------------------------------------
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPhysicsPreStep(float dt) override;

private:
    Rigidbody* Body();
    void Airborne(float dt);

    Ref<Rigidbody> body_;
    PhysicsWorld* world_ = nullptr;
    RaycastHit hit_;
    bool grounded_ = false;
    float hitDistance_ = 0.f;
    float springForce_ = 0.f;
    float angularVelocity_ = 0.f;  // rad/s
    float spin_ = 0.f;             // degrees, for the model
    float sideSlip_ = 0.f;
};
