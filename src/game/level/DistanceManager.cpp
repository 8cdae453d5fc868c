#include "game/level/DistanceManager.h"

#include "game/level/MainScript.h"

void DistanceManager::Awake() { Instance = this; }

void DistanceManager::Start() { CalculateTotalDistance(); }

void DistanceManager::CalculateTotalDistance() {
    totalDistance = 0.f;
    distanceNodes.clear();
    for (size_t i = 0; i + 1 < WayPoint.size(); ++i) {
        totalDistance += Vector3::Distance(WayPoint[i], WayPoint[i + 1]);
        distanceNodes.push_back(totalDistance);
    }
    if (distanceBar) distanceBar->SetMaxValue(totalDistance);
}

void DistanceManager::StartCalculate() { StartPositioningSystem = true; }

float DistanceManager::giveTraveledDistance() {
    // The path length up to the waypoint just passed, whichever way the car
    // came. Taking it from the point's own index (rather than from the one
    // passed before) keeps the bar right when the car drives backwards or a
    // point is skipped.
    caeheDistance = index_ >= 1 && index_ - 1 < static_cast<int>(distanceNodes.size()) ? distanceNodes[index_ - 1]
                                                                                      : 0.f;
    return caeheDistance;
}

void DistanceManager::Update() {
    if (!StartPositioningSystem || index_ < 0 || index_ >= static_cast<int>(WayPoint.size())) return;
    MainScript* main = MainScript::Instance();
    if (!main || !main->Player) return;
    const float d = Vector3::Distance(main->Player->transform()->position(), WayPoint[index_]);
    PointDistanceTraveledByPlayer = d;
    DistanceTraveledByPlayer = isReverse ? caeheDistance - d : caeheDistance + d;
    if (distanceBar) distanceBar->SetValue(DistanceTraveledByPlayer);
}
