#pragma once
// The car controller: turns pedals, steering and boost into wheel torques and
// steering angles, runs the engine and gearbox, and keeps the car's public state
// (speed in km/h, on-ground) up to date once per physics step.
//
// Inputs come from the scene's on-screen buttons (VehicleButtons, which also
// read keyboard and gamepad) unless `externalController` is set, in which case
// code writes them (an autopilot, a demonstration). A car that cannot be
// controlled (`canControl` false) takes no input and has no drive; a disabled
// controller also sets the parking brake, so parked cars stay parked.
//
// Each fixed step, in FixedUpdate (before physics): inputs, the drag rule
// (0.5 while the game's brake-zone hook holds, the tuning's drag otherwise),
// engine and gearbox, torques and steering for the wheels, downforce, and the
// overturn watch. After the physics step: `speed`, `OnGround`, the speed hook.
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/vehicle/VehicleAudio.h"
#include "engine/vehicle/VehicleTuning.h"

class AudioClip;
class AudioMixerGroup;
class AudioSource;
class Rigidbody;
class Transform;
class VehicleWheel;

class CarController : public Component, public PhysicsStepListener {
public:
    CarController();
    ~CarController() override;

    // --- Tuning ---------------------------------------------------------------------------------
    const VehicleTuning& tuning() const { return tuning_; }
    // Applies a tuning row: body mass and drag, wheels, top speed, gearing.
    void ApplyTuning(const VehicleTuning& tuning);
    // Top speed in km/h (from the tuning); the limiter holds the car there.
    float maxspeed = 170.f;

    // --- Inputs -----------------------------------------------------------------------------------
    float gasInput = 0.f;        // 0–1
    float brakeInput = 0.f;      // 0–1; at a standstill it drives backwards
    float steerInput = 0.f;      // -1 (left) to 1 (right)
    float handbrakeInput = 0.f;  // 0–1
    // 1 normally; above 1 multiplies the engine's power, and above 2 (boosting) the
    // top speed rises by the tuning's boostSpeed.
    float boostInput = 1.f;
    // Inputs are written by code rather than read from the on-screen buttons.
    bool externalController = false;
    // The enable switch: off, the car takes no input and has no drive.
    bool canControl = true;

    // --- Engine -------------------------------------------------------------------------------------
    bool engineRunning() const { return engineRunning_; }
    void StartEngine() { engineRunning_ = true; }
    // A killed engine gives no drive and no sound; the brakes still work.
    void KillEngine() { engineRunning_ = false; }
    void SetEngine(bool running) { engineRunning_ = running; }
    float engineRPM() const { return engineRPM_; }
    // 0 for first gear; -1 while reversing.
    int currentGear() const { return reversing_ ? -1 : gear_; }

    // --- State (updated each physics step) -------------------------------------------------------------
    // Speed of the body in km/h (its velocity's magnitude × 3.6).
    float speed = 0.f;
    // True while at least one enabled wheel touches the ground.
    bool OnGround = false;
    // Speed along the car's nose in km/h, negative when rolling backwards.
    float forwardSpeed() const;
    Rigidbody* rigid() const { return rigid_.get(); }
    const std::vector<VehicleWheel*>& wheels() const { return wheels_; }

    // --- Centre of mass -----------------------------------------------------------------------------------
    // A child object whose position is the body's centre of mass (made from the tuning when empty).
    Ref<Transform> COM;

    // --- Engine sound ---------------------------------------------------------------------------------------
    VehicleAudioType audioType = VehicleAudioType::ThreeSource;
    // 0–1 over the whole engine sound (the stored sound volume when the car is made).
    float audioVolume = 1.f;
    // The loops; the content's engine sounds when left empty.
    std::shared_ptr<AudioClip> engineIdleClip, engineLowClip, engineHighClip;
    // Routes the engine sound through a mixer group (the game's engine mixer).
    void SetAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);
    const std::shared_ptr<AudioMixerGroup>& audioMixerGroup() const { return mixerGroup_; }
    // The idle, low and high voices (nullptr before Awake).
    AudioSource* engineSource(int voice) const;

    // --- Overturned -----------------------------------------------------------------------------------------
    // Seconds the car has lain overturned and stopped.
    float overturnedTime() const { return overturnedTime_; }
    // Sets the car back on its wheels where it lies, at rest, nose kept.
    void ResetOverturned();

    // --- Moments ---------------------------------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnPhysicsPostStep(float dt) override;

private:
    void ReadInputs();
    void DriveWheels(float dt);
    void UpdateSound();
    float TorqueFactor(float rpm) const;

    VehicleTuning tuning_;
    Ref<Rigidbody> rigid_;
    std::vector<VehicleWheel*> wheels_;
    std::vector<Ref<VehicleWheel>> wheelRefs_;
    PhysicsWorld* world_ = nullptr;
    bool engineRunning_ = true;
    bool reversing_ = false;
    int gear_ = 0;
    float finalDrive_ = 4.f;
    float engineRPM_ = 0.f;
    float soundRPM_ = 0.f;
    float steer_ = 0.f;  // the steering as turned so far, -1 to 1
    float throttle_ = 0.f;
    float overturnedTime_ = 0.f;
    std::shared_ptr<AudioMixerGroup> mixerGroup_;
    Ref<AudioSource> sources_[3];
};
