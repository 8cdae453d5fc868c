#pragma once
// The distance bar: how far along the course's waypoint path the player has
// come. Distance points along the path report which waypoint the car passed
// last; each frame the bar shows the path length up to that waypoint plus (or,
// driving backwards, minus) the car's straight-line distance from it.
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Slider.h"

class DistanceManager : public Component {
public:
    // --- Access ------------------------------------------------------------------------------
    // The manager of the loaded scene, registered at creation.
    static inline Ref<DistanceManager> Instance;

    // --- Settings and state (in declaration order) ------------------------------------------------
    // The waypoint path, in order.
    std::vector<Vector3> WayPoint;
    // Path length from the first waypoint to the last.
    float totalDistance = 0.f;
    float DistanceTraveledByPlayer = 0.f;
    // Straight-line distance from the last waypoint passed.
    float PointDistanceTraveledByPlayer = 0.f;
    float PointDistance = 0.f;
    Ref<Slider> distanceBar;
    // The bar follows the player (set by the starting point, or wired in the scene).
    bool StartPositioningSystem = false;
    float DistanceMargin = 0.f;
    Vector3 AngleVector;
    float previousDistance = 0.f;
    // Path length up to the last waypoint passed.
    float caeheDistance = 0.f;
    // Entry k: path length from waypoint 0 to waypoint k + 1.
    std::vector<float> distanceNodes;
    Ref<GameObject> previousPoint;
    bool forward = false;
    // Index of the last waypoint passed.
    int index_ = 0;
    // The last point was passed driving backwards.
    bool isReverse = false;

    // --- Moments ------------------------------------------------------------------------------
    void Awake() override;
    // Measures the path and sizes the bar.
    void Start() override;
    void Update() override;

    // --- Operations ------------------------------------------------------------------------------
    void CalculateTotalDistance();
    void StartCalculate();
    // Path length up to the last waypoint passed (kept in caeheDistance).
    float giveTraveledDistance();
};
