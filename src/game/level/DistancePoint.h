#pragma once
// One waypoint of the distance bar's path that reports progress: when a car
// drives into its trigger it tells the scene's DistanceManager which stretch of
// the path the car is on (or, for the starter point, that the bar starts).
#include "engine/Engine.h"

class Collider;

class DistancePoint : public Component {
public:
    // The waypoint's index on the path.
    int indexNumber = 0;
    // A car is inside.
    bool trigger = false;
    // Entering this point starts the bar instead of measuring.
    bool isStarter = false;

    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
};
