/*
 * Reports a car's entry to the DistanceManager, which keeps one previousPoint so that the point
 * entered before is armed again when the next one is reached.
 */
#include "game/level/DistancePoint.h"

#include "engine/physics/Collider.h"
#include "engine/vehicle/CarController.h"
#include "game/level/DistanceManager.h"

namespace {
bool IsCar(Collider* other) { return other && other->GetComponentInParent<CarController>() != nullptr; }
}  // namespace

void DistancePoint::OnTriggerEnter(Collider* other) {
    DistanceManager* manager = DistanceManager::Instance.get();
    if (trigger || !manager || !IsCar(other)) return;
    // Compared before index_ is overwritten: entering point 3 after point 5 counts as reverse.
    manager->isReverse = indexNumber < manager->index_;
    // The manager measures from the point the car is at, so it learns the index first.
    manager->index_ = indexNumber;
    if (isStarter)
        manager->StartPositioningSystem = true;
    else
        manager->giveTraveledDistance();
    Log::Error("triggerd");
    if (GameObject* previous = manager->previousPoint.get())
        if (auto* p = previous->GetComponent<DistancePoint>()) p->trigger = false;
    manager->previousPoint = gameObject();
    // Set last, because previousPoint may be this same point, whose trigger was just cleared.
    trigger = true;
}

void DistancePoint::OnTriggerExit(Collider* other) {
    if (trigger && IsCar(other)) trigger = false;
}
