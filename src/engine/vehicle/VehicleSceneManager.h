#pragma once
// Which car is the player's, for the cameras and for game code that asks for
// "the active player vehicle". Cars register themselves as they are enabled;
// references are weak, so a car removed with its scene simply reads as none.
#include <vector>

#include "engine/scene/Ref.h"

class CarController;

class VehicleSceneManager {
public:
    static VehicleSceneManager& Instance();
    // Forgets every car and the player's choice.
    void Reset();

    // --- The player's car -----------------------------------------------------------------------
    // The registered player vehicle; nullptr when none is set or it was destroyed.
    CarController* activePlayerVehicle() const { return active_.get(); }
    // Makes `car` the player's vehicle (nullptr: none).
    void RegisterPlayerVehicle(CarController* car);
    void DeRegisterPlayerVehicle() { active_.reset(); }

    // --- Every car ---------------------------------------------------------------------------------
    // Enabled cars, in the order they were enabled.
    std::vector<CarController*> allVehicles() const;

private:
    friend class CarController;
    void Add(CarController* car);
    void Remove(CarController* car);

    Ref<CarController> active_;
    std::vector<Ref<CarController>> cars_;
};
