/*
 * Turns pedals, steering and boost into torques, brakes and steering angles for the wheels of one
 * car. Awake finds the body and wheels, then ApplyTuning spreads the tuning over them; until there
 * is a body, FixedUpdate returns at once. Each fixed step passes the inputs through DriveWheels,
 * which leaves throttle_ and soundRPM_ for the per-frame UpdateSound. OnPhysicsPostStep refreshes
 * speed and OnGround after the solver, so the next FixedUpdate works with the ground contact of
 * the step before.
 */
#include "engine/vehicle/CarController.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/vehicle/VehicleButtons.h"
#include "engine/vehicle/VehicleSceneManager.h"
#include "engine/vehicle/VehicleSettings.h"
#include "engine/vehicle/VehicleWheel.h"

namespace {
constexpr float kDrivelineEfficiency = 0.9f;
constexpr float kBrakeZoneDrag = 0.5f;
// Below this speed (km/h) a car counts as stopped: pedals choose the direction,
// and an overturned car may be set right.
constexpr float kStoppedKmh = 3.f;
constexpr float kOverturnedStillKmh = 5.f;
}  // namespace

CarController::CarController() = default;
CarController::~CarController() = default;

// --- Tuning ---------------------------------------------------------------------------------------

void CarController::ApplyTuning(const VehicleTuning& tuning) {
    // Before Awake there is no body and no wheel list, so a call reaches just the car's own
    // fields, and Awake applies the stored row again.
    tuning_ = tuning;
    maxspeed = tuning.maxspeed;
    // The top gear reaches the rev limit a little past the boosted top speed, so the
    // limiter, not the gearing, decides where the car stops accelerating.
    const float topMs = (tuning.maxspeed + tuning.boostSpeed) / 3.6f * 1.05f;
    // For example, 170 + 30 km/h gives 58.3 m/s with the 5% margin, and a 0.35 m wheel then turns
    // at about 1592 rpm. With a last gear of 0.8 and a maxRPM of 7000, finalDrive_ becomes about
    // 5.5.
    const float wheelRpmAtTop = topMs / tuning.wheelRadius * 60.f / (2.f * Mathf::PI);
    const float lastGear = tuning.gearRatios.empty() ? 1.f : tuning.gearRatios.back();
    finalDrive_ = tuning.maxRPM / (wheelRpmAtTop * lastGear);
    gear_ = std::min(gear_, static_cast<int>(tuning.gearRatios.size()) - 1);
    if (Rigidbody* rb = rigid_.get()) {
        rb->SetMass(tuning.mass);
        rb->SetDrag(tuning.drag);
        rb->SetAngularDrag(tuning.angularDrag);
    }
    for (VehicleWheel* w : wheels_) {
        w->radius = tuning.wheelRadius;
        w->suspensionDistance = tuning.suspensionDistance;
        w->spring = tuning.spring;
        w->damper = tuning.damper;
        w->grip = tuning.grip;
        w->sideGrip = tuning.sideGrip;
        w->rollInfluence = tuning.rollInfluence;
        w->driven = tuning.drive == DriveWheels::All || (tuning.drive == DriveWheels::Rear) == w->rear;
        w->steered = !w->rear;
    }
}

// Interpolates linearly between curve points of (fraction of maxRPM, factor), which must be sorted
// by fraction; beyond either end the end value holds. With points (0.4, 0.8) and (0.6, 1.0), half
// of maxRPM gives t = 0.5 and a factor of 0.9.
float CarController::TorqueFactor(float rpm) const {
    const auto& c = tuning_.torqueCurve;
    if (c.empty()) return 1.f;
    const float f = rpm / tuning_.maxRPM;
    if (f <= c.front().first) return c.front().second;
    for (size_t i = 1; i < c.size(); ++i)
        if (f <= c[i].first) {
            const float t = (f - c[i - 1].first) / (c[i].first - c[i - 1].first);
            return Mathf::LerpUnclamped(c[i - 1].second, c[i].second, t);
        }
    return c.back().second;
}

float CarController::forwardSpeed() const {
    Rigidbody* rb = rigid_.get();
    return rb ? Vector3::Dot(rb->velocity(), transform()->forward()) * 3.6f : 0.f;
}

// --- Moments --------------------------------------------------------------------------------------

void CarController::Awake() {
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb) rb = gameObject()->AddComponent<Rigidbody>();
    rigid_ = rb;
    rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    wheels_ = GetComponentsInChildren<VehicleWheel>(true);
    wheelRefs_.assign(wheels_.begin(), wheels_.end());
    // Wheels placed by hand without a role: those behind the middle are the rear ones.
    if (std::none_of(wheels_.begin(), wheels_.end(), [](VehicleWheel* w) { return w->rear; }))
        for (VehicleWheel* w : wheels_) w->rear = transform()->InverseTransformPoint(w->transform()->position()).z < 0.f;
    if (!COM.get()) {
        GameObject* com = GameObject::Create("COM", transform());
        com->transform()->SetLocalPosition(tuning_.centerOfMass);
        COM = com->transform();
    }
    // Converted from world space, so a COM placed by hand need not be a direct child of the car.
    // It is read once here; ApplyTuning does not move it later.
    rb->SetCenterOfMass(transform()->InverseTransformPoint(COM->position()));
    // Has to follow the wheel search and the role check above, since driven and steered are worked
    // out from each wheel's rear flag.
    ApplyTuning(tuning_);
    engineRPM_ = soundRPM_ = tuning_.idleRPM;

    const auto& vs = VehicleSettings::Instance();
    if (vs.storedAudioVolume) audioVolume = Mathf::Clamp01(vs.storedAudioVolume());
    if (!engineIdleClip) engineIdleClip = AudioClip::LoadContent("audio/engine_idle.wav");
    if (!engineLowClip) engineLowClip = AudioClip::LoadContent("audio/engine_low.wav");
    if (!engineHighClip) engineHighClip = AudioClip::LoadContent("audio/engine_high.wav");
    GameObject* sound = GameObject::Create("EngineSound", transform());
    // The order must match kIdleVoice, kLowVoice and kHighVoice, because UpdateSound pairs source
    // i with entry i of the mix.
    const std::shared_ptr<AudioClip> clips[3] = {engineIdleClip, engineLowClip, engineHighClip};
    for (int i = 0; i < 3; ++i) {
        auto* src = sound->AddComponent<AudioSource>();
        src->SetPlayOnAwake(false);
        src->SetLoop(true);
        src->SetClip(clips[i]);
        src->SetVolume(0.f);
        src->SetOutputAudioMixerGroup(mixerGroup_);
        sources_[i] = src;
    }
}

void CarController::OnEnable() {
    VehicleSceneManager::Instance().Add(this);
    world_ = PhysicsWorld::Instance();
    if (world_) world_->AddStepListener(this);
}

void CarController::OnDisable() {
    VehicleSceneManager::Instance().Remove(this);
    // The stored pointer is used only if it is still the current world; once the world has been
    // replaced or torn down it may point at nothing.
    if (world_ && PhysicsWorld::Instance() == world_) world_->RemoveStepListener(this);
    world_ = nullptr;
    // No drive, and the parking brake on, so a car switched off stays where it is.
    for (auto& r : wheelRefs_)
        if (VehicleWheel* w = r.get()) {
            w->motorTorque = 0.f;
            w->brakeTorque = w->rear ? tuning_.handbrakeTorque : 0.f;
        }
    for (auto& s : sources_)
        if (AudioSource* src = s.get(); src && src->isPlaying()) src->Stop();
}

void CarController::SetAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
    mixerGroup_ = std::move(group);
    for (auto& s : sources_)
        if (AudioSource* src = s.get()) src->SetOutputAudioMixerGroup(mixerGroup_);
}

AudioSource* CarController::engineSource(int voice) const {
    return voice >= 0 && voice < 3 ? sources_[voice].get() : nullptr;
}

void CarController::ReadInputs() {
    // Tested before externalController, so a car without control loses inputs written by code too;
    // that code has to write them again once control returns.
    if (!canControl) {
        gasInput = brakeInput = steerInput = handbrakeInput = 0.f;
        return;
    }
    if (externalController) return;
    VehicleInputs in;
    if (VehicleButtons* buttons = VehicleButtons::Current()) {
        in = buttons->Inputs();
        boostInput = buttons->nitroInput;
    } else {
        in = VehicleButtons::ReadKeys();
    }
    gasInput = in.gas;
    brakeInput = in.brake;
    steerInput = in.steer;
    handbrakeInput = in.handbrake;
}

void CarController::FixedUpdate() {
    Rigidbody* rb = rigid_.get();
    if (!rb) return;
    const float dt = Time::fixedDeltaTime();
    auto& vs = VehicleSettings::Instance();
    ReadInputs();
    // The game's brake zones hold the drag, so the car sheds speed without a brake input.
    rb->SetDrag(vs.BrakeZoneActive() ? kBrakeZoneDrag : tuning_.drag);
    DriveWheels(dt);

    const float v = rb->velocity().magnitude();
    // Pushes along the car's own down axis and grows with the square of the speed: a downforce of
    // 2 gives 200 N at 10 m/s and 800 N at 20 m/s.
    if (OnGround && tuning_.downforce > 0.f) rb->AddForce(-transform()->up() * (tuning_.downforce * v * v));

    // Lying on its side or roof and stopped for a few seconds: back on its wheels,
    // unless the game says a jump is under way.
    const bool overturned = Vector3::Dot(transform()->up(), Vector3::up()) < 0.3f;
    // An up component below 0.3 means a lean of more than about 72.5 degrees. A single step in
    // which one of the conditions fails starts the count again from zero.
    if (overturned && v * 3.6f < kOverturnedStillKmh && !vs.JumpInProgress())
        overturnedTime_ += dt;
    else
        overturnedTime_ = 0.f;
    if (overturnedTime_ >= tuning_.resetTime) ResetOverturned();
}

void CarController::DriveWheels(float dt) {
    const float fwdKmh = forwardSpeed();
    const float gas = Mathf::Clamp01(gasInput), brake = Mathf::Clamp01(brakeInput);
    // Which way the pedals drive: forward they drive and brake as marked; rolling
    // backwards the brake pedal drives and gas brakes; stopped, the pressed pedal decides.
    float drive = 0.f, braking = 0.f;
    if (fwdKmh > kStoppedKmh) {
        drive = gas;
        braking = brake;
    } else if (fwdKmh < -kStoppedKmh) {
        drive = -brake;
        braking = gas;
    } else {
        // Gas wins when both pedals are pressed, but 0.05 or less is taken as released so that it
        // cannot mask the brake pedal. Neither pedal brakes in this speed range.
        drive = gas > 0.05f ? gas : -brake;
    }
    if (!engineRunning_ || !canControl) drive = 0.f;
    throttle_ = std::fabs(drive);
    // Rolling backwards with no drive still counts as reversing, so braking with the gas pedal
    // does not flip the gearbox to forward.
    reversing_ = drive < 0.f || (drive == 0.f && fwdKmh < -kStoppedKmh);

    // Gearbox: automatic, on the engine speed the wheels give.
    float wheelRpm = 0.f;
    int driven = 0, drivenOnGround = 0;
    for (VehicleWheel* w : wheels_)
        if (w->driven && w->isActiveAndEnabled()) {
            ++driven;
            wheelRpm += std::fabs(w->rpm());
            drivenOnGround += w->isGrounded();
        }
    if (driven > 0) wheelRpm /= static_cast<float>(driven);
    const int gears = static_cast<int>(tuning_.gearRatios.size());
    // Taken before the shift below, so a gear change alters the torque from the next step on.
    // Reverse borrows the first gear's ratio.
    const float ratio = reversing_ ? tuning_.gearRatios.front() : tuning_.gearRatios[static_cast<size_t>(gear_)];
    const float rpmFromWheels = wheelRpm * ratio * finalDrive_;
    if (!reversing_) {
        // The gap between the two thresholds stops the gearbox hunting. At a maxRPM of 7000 it
        // shifts up above 6440; going from ratio 2.0 to 1.4 drops the engine to about 4508, well
        // over the 3150 that would shift it down again. A next ratio below about 0.49 of the
        // current one would close that gap.
        if (rpmFromWheels > 0.92f * tuning_.maxRPM && gear_ < gears - 1)
            ++gear_;
        else if (rpmFromWheels < 0.45f * tuning_.maxRPM && gear_ > 0)
            --gear_;
    } else {
        gear_ = 0;
    }
    const float range = tuning_.maxRPM - tuning_.idleRPM;
    float rpm = std::max(tuning_.idleRPM, rpmFromWheels);
    // With an idle of 1000 and a maxRPM of 7000, full throttle holds at least 3100 in first gear
    // and gives 6400 in the air, which stays under the rev limit.
    if (gear_ == 0 || reversing_) rpm = std::max(rpm, tuning_.idleRPM + throttle_ * 0.35f * range);  // the clutch slips
    if (drivenOnGround == 0) rpm = tuning_.idleRPM + throttle_ * 0.9f * range;                      // revving free
    if (!engineRunning_) rpm = 0.f;
    engineRPM_ = rpm;
    soundRPM_ = Mathf::MoveTowards(soundRPM_, rpm, 12000.f * dt);

    // Drive torque at the wheels, cut by the limiter at top speed.
    const float power = std::clamp(boostInput, 0.f, 3.f);
    // A boost of 2.5 both multiplies the forward torque by 2.5 and lifts the limit. When boosting
    // ends above maxspeed, the limiter cuts the torque but adds no braking, so the car coasts
    // down.
    float limit = maxspeed + (boostInput > 2.f ? tuning_.boostSpeed : 0.f);
    if (reversing_) limit = tuning_.reverseSpeed;
    float wheelTorque = 0.f;
    if (drive != 0.f && rpm < tuning_.maxRPM && std::fabs(fwdKmh) < limit)
        wheelTorque = tuning_.engineTorque * TorqueFactor(rpm) * throttle_ * (reversing_ ? 1.f : power) * ratio *
                      finalDrive_ * kDrivelineEfficiency;
    // Off the throttle the engine holds the car back a little.
    const float engineBrake =
        engineRunning_ && drive == 0.f ? 0.05f * tuning_.engineTorque * ratio * finalDrive_ : 0.f;

    const float kmh = std::fabs(fwdKmh);
    const float t = Mathf::Clamp01(kmh / tuning_.highSpeedSteerAngleAtSpeed);
    // With 35 degrees falling to 10 at 100 km/h, a speed of 50 gives t = 0.5 and a limit of 22.5.
    // steer_ is a share of this limit, so held steering straightens as the car speeds up.
    const float steerLimit = Mathf::Lerp(tuning_.steerAngle, tuning_.highSpeedSteerAngle, t);
    steer_ = Mathf::MoveTowards(steer_, std::clamp(steerInput, -1.f, 1.f), tuning_.steerSpeed * dt);
    int grounded = 0;
    for (VehicleWheel* w : wheels_) grounded += w->isActiveAndEnabled() && w->isGrounded();
    const float share = 1.f / static_cast<float>(std::max(1, grounded));
    const float hand = Mathf::Clamp01(handbrakeInput);
    // A car nobody controls holds its parking brake once it is (nearly) stopped.
    const bool parked = !canControl && kmh < kStoppedKmh;
    for (VehicleWheel* w : wheels_) {
        w->motorTorque = w->driven && driven > 0 ? std::copysign(wheelTorque / driven, drive) : 0.f;
        float b = braking * tuning_.brakeTorque;
        if (w->driven && driven > 0) b += engineBrake / driven;
        w->sideGripScale = 1.f;
        if (w->rear) {
            b += hand * tuning_.handbrakeTorque;
            w->sideGripScale = Mathf::Lerp(1.f, tuning_.handbrakeSideGrip, hand);
            if (parked) b = std::max(b, tuning_.handbrakeTorque);
        }
        w->brakeTorque = b;
        w->solveShare = share;
        w->steerAngle = w->steered ? steer_ * steerLimit : 0.f;
    }
}

void CarController::OnPhysicsPostStep(float) {
    Rigidbody* rb = rigid_.get();
    if (!rb) return;
    speed = rb->velocity().magnitude() * 3.6f;
    bool ground = false;
    for (auto& r : wheelRefs_)
        if (VehicleWheel* w = r.get(); w && w->isActiveAndEnabled() && w->isGrounded()) ground = true;
    OnGround = ground;
    auto& vs = VehicleSettings::Instance();
    if (vs.onSpeedStep) vs.onSpeedStep(*this, speed);
}

void CarController::ResetOverturned() {
    overturnedTime_ = 0.f;
    Rigidbody* rb = rigid_.get();
    Vector3 nose = Vector3::ProjectOnPlane(transform()->forward(), Vector3::up());
    // A car standing on its nose or tail has almost no horizontal heading, so the direction its
    // roof faces is used instead; world forward is the last resort.
    if (nose.sqrMagnitude() < 1e-4f) nose = Vector3::ProjectOnPlane(transform()->up(), Vector3::up());
    const Quaternion upright = Quaternion::LookRotation(nose.sqrMagnitude() > 1e-4f ? nose : Vector3::forward());
    // The lift lets the car drop on to its wheels instead of appearing in the ground.
    transform()->SetPositionAndRotation(transform()->position() + Vector3::up() * 1.2f, upright);
    if (rb) {
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    }
}

// --- Sound ---------------------------------------------------------------------------------------------

void CarController::Update() { UpdateSound(); }

void CarController::UpdateSound() {
    const bool on = engineRunning_ && audioType != VehicleAudioType::Off;
    const float range = tuning_.maxRPM - tuning_.idleRPM;
    // After KillEngine soundRPM_ sinks below idle and the fraction turns negative; EngineSoundMix
    // clamps it to 0.
    const auto mix = EngineSoundMix(audioType, (soundRPM_ - tuning_.idleRPM) / range, throttle_);
    for (int i = 0; i < 3; ++i) {
        AudioSource* src = sources_[i].get();
        if (!src) continue;
        const float volume = on ? mix[static_cast<size_t>(i)].volume * Mathf::Clamp01(audioVolume) : 0.f;
        if (volume <= 0.001f) {
            if (src->isPlaying()) src->Stop();
            continue;
        }
        // Volume and pitch are set before Play, so a restarted loop does not begin with the values
        // it stopped at.
        src->SetVolume(volume);
        src->SetPitch(mix[static_cast<size_t>(i)].pitch);
        if (!src->isPlaying()) src->Play();
    }
}
