#pragma once
// The driver that plays a level by itself, for tests, benchmarks and --autoplay.
#include "engine/Engine.h"

// One point of a level's driving line: where to drive and how fast to be going there.
struct DrivingLinePoint {
    Vector3 position;
    // Target speed in km/h (the vehicle controller's unit).
    float speed = 60.f;
};
