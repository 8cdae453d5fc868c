/*
 * Gathers touch, keyboard and gamepad state into one set of car inputs per frame. Press and the UI
 * set flags, Update merges them with ReadKeys into the output fields, and CarController fetches
 * those through Current and Inputs in its fixed step. Enabled buttons register in a shared list
 * whose last live entry is the one that counts.
 */
#include "engine/vehicle/VehicleButtons.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Ref.h"
#include "engine/time/Time.h"
#include "engine/vehicle/VehicleSettings.h"

namespace {
// Touch steering ramps like a keyboard axis (units per second), so a tap is not a jerk.
constexpr float kTouchSteerRate = 4.f;

// The enabled buttons, newest last.
std::vector<Ref<VehicleButtons>>& Enabled() {
    static std::vector<Ref<VehicleButtons>> list;
    return list;
}

// The sign survives: -0.8 against 0.5 gives -0.8. On a tie the first argument wins, which in
// Update is the keys.
float Stronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }
}  // namespace

VehicleButtons* VehicleButtons::Current() {
    auto& list = Enabled();
    while (!list.empty() && !list.back().get()) list.pop_back();
    return list.empty() ? nullptr : list.back().get();
}

void VehicleButtons::OnEnable() { Enabled().emplace_back(this); }

void VehicleButtons::OnDisable() {
    // Current trims dead entries just from the end of the list; this also clears those in the
    // middle.
    std::erase_if(Enabled(), [this](const Ref<VehicleButtons>& r) { return !r.get() || r.get() == this; });
}

void VehicleButtons::Press(std::string_view button, bool down) {
    if (button == "Gas")
        gasPressed = down;
    else if (button == "Brake")
        brakePressed = down;
    else if (button == "Left")
        leftPressed = down;
    else if (button == "Right")
        rightPressed = down;
    else if (button == "Handbrake")
        handbrakePressed = down;
}

VehicleInputs VehicleButtons::ReadKeys() {
    VehicleInputs in;
    // One axis carries both pedals, so -0.6 means gas 0 and brake 0.6.
    const float v = Input::GetAxis("Vertical");
    in.gas = std::max(0.f, v);
    in.brake = std::max(0.f, -v);
    in.steer = Input::GetAxis("Horizontal");
    in.handbrake = Input::GetButton("Jump") ? 1.f : 0.f;
    return in;
}

void VehicleButtons::Update() {
    const VehicleSettings& vs = VehicleSettings::Instance();
    const VehicleInputs keys = ReadKeys();
    float touch = 0.f;
    if (vs.controllerType == VehicleControllerType::Mobile) {
        switch (vs.mobileController) {
            case MobileSteeringMode::TouchScreen: {
                // Left and right held together cancel out to 0.
                const float target = (rightPressed ? 1.f : 0.f) - (leftPressed ? 1.f : 0.f);
                // Real time: the touch controls answer the same at any game speed.
                touchSteer_ = Mathf::MoveTowards(touchSteer_, target, kTouchSteerRate * Time::unscaledDeltaTime());
                touch = touchSteer_;
                break;
            }
            case MobileSteeringMode::SteeringWheel:
                touch = maxSteeringWheelAngle > 0.f ? steeringWheelAngle / maxSteeringWheelAngle : 0.f;
                break;
            case MobileSteeringMode::Gyro:
                touch = Input::acceleration().x * tiltSensitivity;
                break;
        }
    }
    // Tilt can exceed full lock: 0.8 g at a sensitivity of 2 gives 1.6, cut to 1 here.
    steerInput = std::clamp(Stronger(keys.steer, touch), -1.f, 1.f);
    brakeInput = std::max(keys.brake, brakePressed ? 1.f : 0.f);
    handbrakeInput = std::max(keys.handbrake, handbrakePressed ? 1.f : 0.f);
    // Has to stay after the steering and brakes, which are still refreshed while code holds the
    // gas.
    if (vs.HoldGasInput()) return;  // the demonstration drives the gas itself
    gasInput = vs.FullThrottle() ? 1.f : std::max(keys.gas, gasPressed ? 1.f : 0.f);
}
