#pragma once
// How one car drives, as read from a row of content/vehicles.json. Every field
// has a default, so a row names only what makes its car different; the
// defaults are a sporty hatchback matching the stock car model (pivot on the
// ground under the centre, nose along +Z).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

enum class DriveWheels { Front, Rear, All };

struct VehicleTuning {
    // --- Body ---------------------------------------------------------------------------------
    float mass = 1200.f;                      // kg
    Vector3 bodySize{1.8f, 0.55f, 4.1f};      // the chassis box (width, height, length)
    Vector3 bodyCenter{0, 0.62f, -0.1f};      // its centre, above the pivot on the ground
    Vector3 cabinSize{1.5f, 0.45f, 1.6f};     // a second box for the cabin (zero: none)
    Vector3 cabinCenter{0, 1.1f, -0.35f};
    Vector3 centerOfMass{0, 0.35f, 0.05f};    // low, for a car that does not roll over on every turn
    float drag = 0.02f;                       // body drag per second (air and rolling, all in one)
    float angularDrag = 0.3f;

    // --- Engine and gears -----------------------------------------------------------------------
    float maxspeed = 170.f;                   // top speed, km/h; the limiter holds it there
    float topSpeedTolerance = 3.f;            // km/h either side of maxspeed a car on the flat settles within
    float engineTorque = 330.f;               // peak torque, N·m
    // Torque factor (0–1) at fractions of maxRPM, linearly interpolated.
    std::vector<std::pair<float, float>> torqueCurve{{0.1f, 0.6f}, {0.4f, 0.9f}, {0.65f, 1.f}, {0.9f, 0.9f}, {1.f, 0.7f}};
    float idleRPM = 900.f;
    float maxRPM = 7000.f;
    // Forward gears; the final drive is derived so the top gear reaches maxRPM just
    // past the boosted top speed, which keeps every speed reachable by construction.
    std::vector<float> gearRatios{3.4f, 2.2f, 1.6f, 1.25f, 1.f};
    float reverseSpeed = 40.f;                // km/h
    float boostSpeed = 50.f;                  // extra top speed while boosting, km/h
    DriveWheels drive = DriveWheels::Rear;

    // --- Steering -----------------------------------------------------------------------------------
    float steerAngle = 36.f;                  // degrees at a standstill
    float highSpeedSteerAngle = 9.f;          // degrees at highSpeedSteerAngleAtSpeed and above
    float highSpeedSteerAngleAtSpeed = 150.f; // km/h
    float steerSpeed = 4.f;                   // full locks per second the wheel turns at

    // --- Brakes -------------------------------------------------------------------------------------
    float brakeTorque = 2600.f;               // per wheel, N·m
    float handbrakeTorque = 4000.f;           // per rear wheel, N·m; also holds a parked car

    // --- Wheels and suspension ------------------------------------------------------------------------
    float wheelRadius = 0.38f;
    float frontAxle = 1.38f;                  // z of the front axle
    float rearAxle = -1.3f;                   // z of the rear axle
    float track = 1.72f;                      // distance between left and right wheels
    float suspensionDistance = 0.3f;          // travel, m
    float spring = 30000.f;                   // per wheel, N/m
    float damper = 4200.f;                    // per wheel, N·s/m
    float grip = 1.1f;                        // friction coefficient of the tyres
    float sideGrip = 0.85f;                   // share of sideways slip the tyres cancel each step
    float handbrakeSideGrip = 0.35f;          // what is left of the rear side grip with the handbrake on
    float rollInfluence = 0.3f;               // 0: grip pushes at the centre of mass height, no roll

    // --- Aids -----------------------------------------------------------------------------------------
    float downforce = 1.2f;                   // N per (m/s)² while a wheel touches the ground
    float resetTime = 3.f;                    // seconds overturned and stopped before the car is set right
};

// Paint of one car, as the garage and the model builder read it.
struct VehicleColors {
    Color body = Color::Hex(0xe53935);
    Color accent = Color::Hex(0xfafafa);
    Color rim = Color::Hex(0xc9ccd1);
};

// One row of the catalog. Later garage fields (price, stats, upgrades) live in the
// same row; the loader keeps the whole row so they can be read without a new loader.
struct VehicleDefinition {
    std::string id;
    std::string name;
    VehicleTuning tuning;
    VehicleColors colors;
};
