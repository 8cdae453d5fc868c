#pragma once
// The on-screen vehicle buttons, and the one place where the player's hands
// become car inputs: pedals and steering from the touch controls of the chosen
// steering mode (buttons, steering wheel, tilt) and from keyboard and gamepad
// ("Vertical", "Horizontal", "Jump" for the handbrake), whichever is pushed
// further. Enabled cars that are controllable read the scene's buttons each step.
//
// Game code writes two values: `nitroInput` (2.5 while boosting, 1 otherwise;
// the cars take it as their boost input) and `gasInput`. Each frame gasInput is
// recomputed from the pedals, except that it reads 1 while the game's
// full-throttle hook holds, and is left exactly as code set it while the
// hold-gas hook holds (checked first).
#include <string_view>

#include "engine/scene/Component.h"

// What the hands ask of a car in one frame.
struct VehicleInputs {
    float gas = 0.f;
    float brake = 0.f;
    float steer = 0.f;
    float handbrake = 0.f;
};

class VehicleButtons : public Component {
public:
    // The buttons enabled last (the scene's); nullptr when none is enabled.
    static VehicleButtons* Current();

    // --- Touch buttons (the UI's press and release call these) -------------------------------
    bool gasPressed = false;
    bool brakePressed = false;
    bool leftPressed = false;
    bool rightPressed = false;
    bool handbrakePressed = false;
    // By name, as input scripts press them: "Gas", "Brake", "Left", "Right", "Handbrake".
    void Press(std::string_view button, bool down);

    // --- Values game code writes ----------------------------------------------------------------
    float nitroInput = 1.f;
    float gasInput = 0.f;

    // --- Steering wheel and tilt ------------------------------------------------------------------
    // Degrees the on-screen wheel is turned (the UI's drag sets it); full lock at the maximum.
    float steeringWheelAngle = 0.f;
    float maxSteeringWheelAngle = 180.f;
    // Steering per g of sideways tilt (the device's accelerometer, or keys on a desktop).
    float tiltSensitivity = 2.f;

    // --- Outputs (each frame) ---------------------------------------------------------------------
    float brakeInput = 0.f;
    float steerInput = 0.f;
    float handbrakeInput = 0.f;
    VehicleInputs Inputs() const { return {gasInput, brakeInput, steerInput, handbrakeInput}; }

    // Keyboard and gamepad alone (what a car reads when a scene has no buttons).
    static VehicleInputs ReadKeys();

    // --- Moments ------------------------------------------------------------------------------------
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float touchSteer_ = 0.f;
};
