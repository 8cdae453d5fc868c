#pragma once
// A drivable car from one row of the vehicle catalog: the low-poly model in the
// row's paint, a body box and a cabin box as the colliders of one rigid body,
// four raycast wheels placed from the tuning (each turning its model wheel), and
// the car controller with the row's tuning. Tagged "Player" when asked, so the
// course's trigger volumes react to it.
#include <string>

#include "engine/core/Math.h"
#include "engine/vehicle/VehicleTuning.h"

class CarController;
class GameObject;
class Transform;

struct CarPrefabOptions {
    Transform* parent = nullptr;
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    bool player = true;  // tag "Player"
};

// Builds the car (inside a build, so the controller wakes with its tuning set).
CarController* CreateCar(const VehicleDefinition& definition, const CarPrefabOptions& options = {});
