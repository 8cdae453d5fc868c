#pragma once
// Assembles a drivable car from a catalog row: the body (rigid body, chassis and
// cabin boxes, the controller with the row's tuning), four suspension points
// where the tuning puts the axles, and, unless asked not to, the car model
// painted in the row's colours and stretched to the row's body and wheel sizes.
//
// Tree of a built car (names are what scenes and tests look up):
//   <name>                  Rigidbody, CarController; pivot on the ground under the centre, nose +Z
//     Chassis, Cabin        solid boxes of the body (no cabin when its size is zero)
//     WheelCollider_FL/FR/RL/RR   VehicleWheel at the top of each wheel's travel
//     COM                   the centre-of-mass child (made by the controller)
//     Model                 the looks (Models::Car), scaled to the body
//     Wheel_FL/FR/RL/RR     the wheel models the suspension points move
#include <string>

#include "engine/core/Math.h"
#include "engine/vehicle/VehicleTuning.h"

class CarController;
class Transform;

struct CarBuildOptions {
    std::string name = "Car";
    Transform* parent = nullptr;
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    // false builds physics only (benchmarks, tests that never render).
    bool looks = true;
};

class CarBuilder {
public:
    // --- Building ---------------------------------------------------------------------
    // Builds the whole tree inside one build, so the controller wakes with its tuning set.
    static CarController* Build(const VehicleDefinition& vehicle, const CarBuildOptions& options = {});
    static CarController* Build(const VehicleTuning& tuning, const VehicleColors& colors = {},
                                const CarBuildOptions& options = {});

    // --- Geometry ---------------------------------------------------------------------
    // Height of the suspension points above the pivot that lets the car rest with its
    // pivot on the ground (springs loaded by the car's weight).
    static float WheelMountHeight(const VehicleTuning& tuning);
};
