#pragma once
// The driver that plays a level by itself, for tests, benchmarks and --autoplay.
//
// It drives with a player's hands, not with code: it presses the on-screen
// buttons (Gas, Brake, Handbrake) and steers with Left/Right in touch steering,
// or turns the on-screen wheel in steering-wheel mode. In any other steering
// mode the buttons' Left/Right would be ignored, so while it drives it switches
// the controls to touch steering and puts the player's choice back when it is
// disabled. A car whose `externalController` is set ignores the buttons, and so
// this driver too.
//
// All it knows of the course is the driving line: it steers toward a point a
// little ahead on the line (further the faster it goes), and holds a target
// speed that is the lowest of what the coming points ask for, reduced where the
// line turns tightly, with room left to brake down to each of them.
//
//   auto* pilot = car->gameObject()->AddComponent<Autopilot>();
//   pilot->car = car;                  // the car it watches
//   pilot->buttons = scene buttons;    // empty: VehicleButtons::Current()
//   pilot->SetLine(course.drivingLine);
//   ... pilot->finished() once the car is past the line's last point.
//
// It decides once per fixed step (FixedUpdate), so a run is the same at any
// frame rate; the buttons turn its presses into the car's inputs each frame.
#include <vector>

#include "engine/Engine.h"

class CarController;
class VehicleButtons;

// One point of a level's driving line: where to drive and how fast to be going there.
struct DrivingLinePoint {
    Vector3 position;
    // Target speed in km/h (the vehicle controller's unit).
    float speed = 60.f;
};

class Autopilot : public Component {
public:
    enum class State {
        Idle,        // no line to drive (fewer than two points)
        Driving,
        Reversing,   // backing up after it made no progress for a while
        Finished,    // past the last point: brakes to a stop and holds the handbrake
        GaveUp,      // stuck too many times in a row; it lets go of every button
    };

    // --- What it drives -------------------------------------------------------------------------
    Ref<CarController> car;
    // The buttons it presses; empty: the scene's current ones.
    Ref<VehicleButtons> buttons;
    // Replaces the line (world space) and starts over from its first point.
    void SetLine(std::vector<DrivingLinePoint> line);
    const std::vector<DrivingLinePoint>& line() const { return line_; }

    // --- Driving style --------------------------------------------------------------------------
    // Look-ahead along the line: this many metres, plus this many seconds of travel, at most max.
    float lookAheadMin = 6.f;
    float lookAheadTime = 0.5f;
    float lookAheadMax = 30.f;
    // Deceleration it plans its braking with, m/s² (well inside what the tyres give).
    float brakingDecel = 5.f;
    // Sideways acceleration it allows in a turn of the line, m/s².
    float cornerAccel = 6.f;
    // Over the target speed by more than this (km/h) it brakes; under it, it accelerates.
    float brakeMargin = 4.f;
    // Within this distance of the last point (m) the line counts as driven.
    float finishRadius = 4.f;

    // --- Progress -------------------------------------------------------------------------------
    State state() const { return state_; }
    bool finished() const { return state_ == State::Finished; }
    // Index of the next line point ahead of the car (the last index once finished).
    int nextPoint() const { return seg_ + 1; }
    // Metres left along the line from the car's place on it to the last point.
    float distanceToEnd() const;
    // Metres driven along the line (the car's place on it).
    float distanceAlong() const { return along_; }
    // The speed it is aiming for now, km/h.
    float targetSpeed() const { return target_; }
    // The steering it asks for now, -1 (left) to 1 (right).
    float desiredSteer() const { return steer_; }

    // --- Stuck watch ----------------------------------------------------------------------------
    // Seconds of fixed-step time without a metre of progress before it backs up.
    float stuckSeconds = 3.f;
    // Seconds it backs up for before it tries again.
    float reverseSeconds = 1.5f;
    // Tries in a row at one spot before it gives up (each one logs a line).
    int maxRetries = 5;
    // Back-ups since it last made real progress.
    int retries() const { return retries_; }
    bool gaveUp() const { return state_ == State::GaveUp; }

    // --- Offers ---------------------------------------------------------------------------------
    // The level's offers (respawn, extra time, double reward) will ask the
    // driver whether to take them; that answer belongs here, beside the stuck
    // watch, so a scripted run decides the same way every time.

    // --- Moments --------------------------------------------------------------------------------
    void OnDisable() override;
    void FixedUpdate() override;

private:
    VehicleButtons* Buttons() const;
    void PrepareLine();
    // Speed a point asks for, km/h: its own, lowered where the line turns tightly.
    float Cap(int point) const;
    void UpdateProgress(const Vector3& p);
    bool PastEnd(const Vector3& p) const;
    Vector3 PointAt(float along) const;
    float TargetSpeedAt(float kmh) const;
    float SteerToward(const Vector3& target) const;
    void WatchProgress(const CarController& c, float dt);
    void EnsureOnScreenSteering();
    void RestoreControls();
    void Press(VehicleButtons& b, bool gas, bool brake, bool handbrake, float steer);
    void ReleaseAll();

    std::vector<DrivingLinePoint> line_;
    std::vector<float> cum_;      // metres along the line at each point
    std::vector<float> radius_;   // turn radius of the line at each point, m (infinite: straight)
    State state_ = State::Idle;
    int seg_ = 0;                 // segment the car is on (from point seg_ to seg_ + 1)
    float along_ = 0.f;
    float target_ = 0.f;
    float steer_ = 0.f;
    bool gas_ = false;
    bool brake_ = false;

    // Stuck watch.
    float mark_ = 0.f;            // progress when the watch last saw a metre gained
    float stillTime_ = 0.f;
    float reverseTime_ = 0.f;
    float stuckAt_ = 0.f;         // progress where the last back-up began
    int retries_ = 0;

    // The steering mode the player had, put back on disable.
    bool switchedControls_ = false;
    int savedControllerType_ = 0;
    int savedSteeringMode_ = 0;
    Ref<VehicleButtons> pressed_; // the buttons it last pressed, released on disable
};
