#include "game/level/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleButtons.h"
#include "engine/vehicle/VehicleSettings.h"

namespace {
// The controller's own "stopped": below it the brake pedal drives backwards, so
// the driver only brakes above it.
constexpr float kStoppedKmh = 3.f;
// What counts as progress for the stuck watch, metres along the line.
constexpr float kProgressStep = 1.f;
// After a back-up, this much progress past the spot means the snag is behind it.
constexpr float kClearedDistance = 20.f;
// Further than this from the part of the line it was on (a respawn, a fall),
// the driver looks for the nearest part of the whole line again.
constexpr float kReacquireDistance = 15.f;
// How far along the line it may move forward in one step (cutting a corner), so a
// later leg that passes close by (a hairpin) is not mistaken for where it is.
constexpr float kSearchAhead = 30.f;
// Touch steering: within this of the wished steering, the fingers come off.
constexpr float kTouchDeadZone = 0.025f;

float Kmh(float ms) { return ms * 3.6f; }
float Ms(float kmh) { return kmh / 3.6f; }

// Radius of the circle through three points seen from above; infinite when they
// are in a line. How tightly the driving line turns at its middle point.
float TurnRadius(const Vector3& a, const Vector3& b, const Vector3& c) {
    const float abx = b.x - a.x, abz = b.z - a.z;
    const float acx = c.x - a.x, acz = c.z - a.z;
    const float bcx = c.x - b.x, bcz = c.z - b.z;
    const float twiceArea = std::fabs(abx * acz - abz * acx);
    if (twiceArea < 1e-4f) return Mathf::Infinity;
    const float ab = std::sqrt(abx * abx + abz * abz);
    const float ac = std::sqrt(acx * acx + acz * acz);
    const float bc = std::sqrt(bcx * bcx + bcz * bcz);
    return ab * ac * bc / (2.f * twiceArea);
}

// Nearest point of segment a–b to p: the distance, and the fraction along it in `t`.
float DistanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b, float* t) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    *t = len2 > 1e-8f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.f;
    return Vector3::Distance(p, a + ab * *t);
}
}  // namespace

// --- The line ---------------------------------------------------------------------------------------

void Autopilot::SetLine(std::vector<DrivingLinePoint> line) {
    line_ = std::move(line);
    PrepareLine();
    seg_ = 0;
    along_ = 0.f;
    target_ = 0.f;
    steer_ = 0.f;
    gas_ = brake_ = false;
    mark_ = stuckAt_ = 0.f;
    stillTime_ = reverseTime_ = 0.f;
    retries_ = 0;
    if (line_.size() < 2) {
        state_ = State::Idle;
        Log::Warning("Autopilot: a driving line needs at least two points, got " + std::to_string(line_.size()) +
                     "; not driving");
        return;
    }
    state_ = State::Driving;
}

void Autopilot::PrepareLine() {
    const size_t n = line_.size();
    cum_.assign(n, 0.f);
    radius_.assign(n, Mathf::Infinity);
    for (size_t i = 1; i < n; ++i) cum_[i] = cum_[i - 1] + Vector3::Distance(line_[i - 1].position, line_[i].position);
    for (size_t i = 1; i + 1 < n; ++i)
        radius_[i] = TurnRadius(line_[i - 1].position, line_[i].position, line_[i + 1].position);
}

float Autopilot::Cap(int i) const {
    const float authored = line_[static_cast<size_t>(i)].speed;
    const float r = radius_[static_cast<size_t>(i)];
    if (!std::isfinite(r)) return authored;
    return std::min(authored, Kmh(std::sqrt(cornerAccel * r)));
}

float Autopilot::distanceToEnd() const { return cum_.empty() ? 0.f : std::max(0.f, cum_.back() - along_); }

Vector3 Autopilot::PointAt(float along) const {
    const int last = static_cast<int>(line_.size()) - 1;
    int i = std::clamp(seg_, 0, last - 1);
    while (i < last - 1 && cum_[static_cast<size_t>(i) + 1] < along) ++i;
    while (i > 0 && cum_[static_cast<size_t>(i)] > along) --i;
    const Vector3 a = line_[static_cast<size_t>(i)].position, b = line_[static_cast<size_t>(i) + 1].position;
    const float len = cum_[static_cast<size_t>(i) + 1] - cum_[static_cast<size_t>(i)];
    if (len < 1e-4f) return b;
    // Past the end the line goes on the way its last leg points.
    return a + (b - a) * ((along - cum_[static_cast<size_t>(i)]) / len);
}

void Autopilot::UpdateProgress(const Vector3& p) {
    const int segments = static_cast<int>(line_.size()) - 1;
    auto at = [&](int i, float* t) {
        return DistanceToSegment(p, line_[static_cast<size_t>(i)].position, line_[static_cast<size_t>(i) + 1].position, t);
    };
    float bestT = 0.f;
    int best = seg_;
    float bestD = at(seg_, &bestT);
    for (int i = seg_ + 1; i < segments && cum_[static_cast<size_t>(i)] <= along_ + kSearchAhead; ++i) {
        float t = 0.f;
        const float d = at(i, &t);
        if (d <= bestD) {  // ties go forward: at a joint the car is on the next leg
            best = i;
            bestD = d;
            bestT = t;
        }
    }
    if (bestD > kReacquireDistance) {
        for (int i = 0; i < segments; ++i) {
            float t = 0.f;
            const float d = at(i, &t);
            if (d < bestD) {
                best = i;
                bestD = d;
                bestT = t;
            }
        }
    }
    seg_ = best;
    along_ = Mathf::LerpUnclamped(cum_[static_cast<size_t>(best)], cum_[static_cast<size_t>(best) + 1], bestT);
}

bool Autopilot::PastEnd(const Vector3& p) const {
    const size_t n = line_.size();
    if (seg_ != static_cast<int>(n) - 2) return false;
    const Vector3 a = line_[n - 2].position, b = line_[n - 1].position;
    if (Vector3::Distance(p, b) <= finishRadius) return true;
    const Vector3 ab = b - a;
    return ab.sqrMagnitude() > 1e-8f && Vector3::Dot(p - b, ab) >= 0.f;
}

// --- Decisions --------------------------------------------------------------------------------------

float Autopilot::TargetSpeedAt(float kmh) const {
    // Every coming point within braking reach must be reachable at its speed
    // with the planned deceleration; the tightest of them sets the target.
    const float v = Ms(std::fabs(kmh));
    const float horizon = v * v / (2.f * brakingDecel) + lookAheadMax;
    float best = Mathf::Infinity;
    const int n = static_cast<int>(line_.size());
    for (int j = seg_ + 1; j < n; ++j) {
        const float d = std::max(0.f, cum_[static_cast<size_t>(j)] - along_);
        const float vj = Ms(Cap(j));
        best = std::min(best, std::sqrt(vj * vj + 2.f * brakingDecel * d));
        if (d > horizon) break;
    }
    return Kmh(best);
}

float Autopilot::SteerToward(const Vector3& target) const {
    // Pure pursuit from the rear axle: the arc through the target point, as a
    // share of the steering the car has at this speed.
    const CarController& c = *car;
    const VehicleTuning& tu = c.tuning();
    const Transform* tr = c.transform();
    const Vector3 fwd = tr->forward(), right = tr->right();
    const Vector3 d = target - (tr->position() + fwd * tu.rearAxle);
    const float x = Vector3::Dot(d, right), z = Vector3::Dot(d, fwd);
    const float kmh = std::fabs(c.forwardSpeed());
    const float limit =
        Mathf::Lerp(tu.steerAngle, tu.highSpeedSteerAngle, kmh / std::max(1.f, tu.highSpeedSteerAngleAtSpeed));
    if (z <= 0.5f) return x >= 0.f ? 1.f : -1.f;  // the point is beside or behind: full lock toward it
    const float wheelbase = tu.frontAxle - tu.rearAxle;
    const float curvature = 2.f * x / (x * x + z * z);
    const float angle = std::atan(curvature * wheelbase) * Mathf::Rad2Deg;
    return std::clamp(angle / std::max(1.f, limit), -1.f, 1.f);
}

// --- Hands ------------------------------------------------------------------------------------------

VehicleButtons* Autopilot::Buttons() const {
    if (VehicleButtons* b = buttons.get()) return b;
    return VehicleButtons::Current();
}

void Autopilot::EnsureOnScreenSteering() {
    // Left/Right and the on-screen wheel only steer in the touch modes; checked
    // every step because a scene may apply the player's choice after we start.
    auto& vs = VehicleSettings::Instance();
    const bool onScreen = vs.controllerType == VehicleControllerType::Mobile &&
                          (vs.mobileController == MobileSteeringMode::TouchScreen ||
                           vs.mobileController == MobileSteeringMode::SteeringWheel);
    if (onScreen) return;
    if (!switchedControls_) {
        savedControllerType_ = static_cast<int>(vs.controllerType);
        savedSteeringMode_ = static_cast<int>(vs.mobileController);
        switchedControls_ = true;
    }
    vs.controllerType = VehicleControllerType::Mobile;
    vs.mobileController = MobileSteeringMode::TouchScreen;
}

void Autopilot::RestoreControls() {
    if (!switchedControls_) return;
    switchedControls_ = false;
    auto& vs = VehicleSettings::Instance();
    // Put the player's choice back only if nobody chose something else meanwhile.
    if (vs.controllerType == VehicleControllerType::Mobile && vs.mobileController == MobileSteeringMode::TouchScreen) {
        vs.controllerType = static_cast<VehicleControllerType>(savedControllerType_);
        vs.mobileController = static_cast<MobileSteeringMode>(savedSteeringMode_);
    }
}

void Autopilot::Press(VehicleButtons& b, bool gas, bool brake, bool handbrake, float steer) {
    EnsureOnScreenSteering();
    pressed_ = &b;
    b.gasPressed = gas;
    b.brakePressed = brake;
    b.handbrakePressed = handbrake;
    if (VehicleSettings::Instance().mobileController == MobileSteeringMode::SteeringWheel) {
        b.leftPressed = b.rightPressed = false;
        b.steeringWheelAngle = steer * b.maxSteeringWheelAngle;
        return;
    }
    // Touch steering only goes to full lock or back to centre, ramping as it
    // goes; a finger held while the wheels are short of the wish and lifted once
    // past it keeps the steering within a step of it, as a player's taps do.
    const float now = b.steerInput;
    b.leftPressed = b.rightPressed = false;
    if (std::fabs(steer) < kTouchDeadZone) return;
    if (steer > 0.f)
        b.rightPressed = now < steer;
    else
        b.leftPressed = now > steer;
}

void Autopilot::ReleaseAll() {
    VehicleButtons* b = pressed_.get();
    if (!b) return;
    b->gasPressed = b->brakePressed = b->handbrakePressed = false;
    b->leftPressed = b->rightPressed = false;
    b->steeringWheelAngle = 0.f;  // a released wheel springs back
    pressed_.reset();
}

// --- Moments ----------------------------------------------------------------------------------------

void Autopilot::OnDisable() {
    ReleaseAll();
    RestoreControls();
}

void Autopilot::FixedUpdate() {
    CarController* c = car.get();
    VehicleButtons* b = Buttons();
    if (!c || !b || state_ == State::Idle || state_ == State::GaveUp) {
        ReleaseAll();
        return;
    }
    const float dt = Time::fixedDeltaTime();
    const Vector3 p = c->transform()->position();
    const float kmh = c->forwardSpeed();
    if (state_ != State::Finished) {
        UpdateProgress(p);
        if (PastEnd(p)) {
            state_ = State::Finished;
            along_ = cum_.back();
        }
    }
    if (state_ == State::Driving) WatchProgress(*c, dt);
    const float lookAhead = std::clamp(lookAheadMin + lookAheadTime * Ms(std::fabs(kmh)), lookAheadMin, lookAheadMax);
    steer_ = SteerToward(PointAt(along_ + lookAhead));

    switch (state_) {
    case State::Finished:
        // Stop and stay stopped; the handbrake alone never drives backwards.
        target_ = 0.f;
        Press(*b, false, kmh > kStoppedKmh, true, steer_);
        return;
    case State::Reversing:
        // Backing up, the nose swings the other way: toward the line.
        reverseTime_ += dt;
        Press(*b, false, true, false, -steer_);
        if (reverseTime_ >= reverseSeconds) {
            state_ = State::Driving;
            mark_ = along_;
            stillTime_ = 0.f;
        }
        return;
    case State::GaveUp:
    case State::Idle: return;
    case State::Driving: break;
    }

    // Pedals: gas below the target, coast in the band just above it, brake
    // beyond the margin. Never brake in the air (nothing to brake on) nor near
    // a standstill (the pedal would drive backwards).
    target_ = TargetSpeedAt(kmh);
    if (!c->OnGround) {
        brake_ = false;
    } else if (kmh > target_ + brakeMargin && kmh > kStoppedKmh + 2.f) {
        brake_ = true;
    } else if (brake_ && (kmh < target_ + 1.f || kmh <= kStoppedKmh + 2.f)) {
        brake_ = false;
    }
    if (brake_)
        gas_ = false;
    else if (kmh < target_ - 1.f)
        gas_ = true;
    else if (kmh > target_)
        gas_ = false;
    Press(*b, gas_, brake_, false, steer_);
}

void Autopilot::WatchProgress(const CarController& c, float dt) {
    // A car held at the start (countdown) or with its engine off is not stuck.
    if (!c.canControl || !c.engineRunning()) {
        mark_ = along_;
        stillTime_ = 0.f;
        return;
    }
    if (along_ < mark_ - kProgressStep) mark_ = along_;  // sent back (a respawn): count from here
    if (along_ >= mark_ + kProgressStep) {
        mark_ = along_;
        stillTime_ = 0.f;
        if (retries_ > 0 && along_ > stuckAt_ + kClearedDistance) retries_ = 0;
        return;
    }
    stillTime_ += dt;
    if (stillTime_ < stuckSeconds) return;
    stillTime_ = 0.f;
    const std::string where = "near line point " + std::to_string(nextPoint()) + " (" +
                              std::to_string(static_cast<int>(along_)) + " m along)";
    if (retries_ >= maxRetries) {
        state_ = State::GaveUp;
        Log::Warning("Autopilot: gave up " + where + " after " + std::to_string(retries_) + " tries");
        ReleaseAll();
        return;
    }
    ++retries_;
    stuckAt_ = along_;
    state_ = State::Reversing;
    reverseTime_ = 0.f;
    gas_ = brake_ = false;
    Log::Info("Autopilot: no progress for " + std::to_string(static_cast<int>(stuckSeconds)) + " s " + where +
              "; backing up (try " + std::to_string(retries_) + ")");
}
