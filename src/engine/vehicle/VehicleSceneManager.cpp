/*
 * Keeps weak references to the player's car and to the added cars, skipping dead ones on reading.
 * The two are independent: Remove leaves `active_` alone.
 */
#include "engine/vehicle/VehicleSceneManager.h"

#include <algorithm>

#include "engine/vehicle/CarController.h"

VehicleSceneManager& VehicleSceneManager::Instance() {
    static VehicleSceneManager instance;
    return instance;
}

void VehicleSceneManager::Reset() {
    active_.reset();
    cars_.clear();
}

void VehicleSceneManager::RegisterPlayerVehicle(CarController* car) { active_ = car; }

std::vector<CarController*> VehicleSceneManager::allVehicles() const {
    std::vector<CarController*> out;
    for (auto& r : cars_)
        if (CarController* c = r.get()) out.push_back(c);
    return out;
}

void VehicleSceneManager::Add(CarController* car) {
    // Dropping the car's old entry first prevents duplicates and moves a car added again to the
    // end.
    std::erase_if(cars_, [car](const Ref<CarController>& r) { return !r.get() || r.get() == car; });
    cars_.emplace_back(car);
}

void VehicleSceneManager::Remove(CarController* car) {
    std::erase_if(cars_, [car](const Ref<CarController>& r) { return !r.get() || r.get() == car; });
}
