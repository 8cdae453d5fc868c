#pragma once
// Settings shared by every car, and the hooks through which the game bends the
// vehicle package to its rules without the package knowing the game. Each hook
// is optional; an empty one reads as "no" (or, for the volume, "keep yours").
//
//   auto& vs = VehicleSettings::Instance();
//   vs.controllerType = VehicleControllerType::Mobile;
//   vs.jumpInProgress = [] { return MainScript::Instance() && MainScript::Instance()->IsJumping; };
//   vs.brakeZoneActive = [] { return DataStorage::InBrakezone; };
//
// Hooks live as long as the process: capture only what outlives every scene
// (static state, Instance lookups), or clear them with Reset().
#include <functional>

class CarController;

enum class VehicleControllerType { Keyboard, Mobile, Gamepad };
enum class MobileSteeringMode { TouchScreen, SteeringWheel, Gyro };

class VehicleSettings {
public:
    static VehicleSettings& Instance();
    // Back to the defaults, every hook cleared.
    void Reset();

    // --- Controls ------------------------------------------------------------------------------
    // Where the on-screen buttons take the player's hands from. Keyboard and gamepad
    // always work as well; "Mobile" adds the touch controls of the steering mode.
    VehicleControllerType controllerType = VehicleControllerType::Keyboard;
    MobileSteeringMode mobileController = MobileSteeringMode::TouchScreen;

    // --- Hooks the game sets ----------------------------------------------------------------------
    // While true: no automatic reset of overturned cars, and the fixed camera follows
    // the active player vehicle (it holds still otherwise).
    std::function<bool()> jumpInProgress;
    // While true: cars hold their body's drag at 0.5, so they shed speed unbraked.
    std::function<bool()> brakeZoneActive;
    // While true: the on-screen buttons report full throttle whatever the pedals say.
    std::function<bool()> fullThrottle;
    // While true: the on-screen buttons leave their gas input as code set it.
    std::function<bool()> holdGasInput;
    // Called by every car once per physics step with its speed in km/h.
    std::function<void(CarController& car, float speedKmh)> onSpeedStep;
    // The player's stored sound volume (0–1), taken by each car as it is created.
    std::function<float()> storedAudioVolume;

    // --- Reading the hooks ---------------------------------------------------------------------------
    bool JumpInProgress() const { return jumpInProgress && jumpInProgress(); }
    bool BrakeZoneActive() const { return brakeZoneActive && brakeZoneActive(); }
    bool FullThrottle() const { return fullThrottle && fullThrottle(); }
    bool HoldGasInput() const { return holdGasInput && holdGasInput(); }
};
