#pragma once
// Turns the SDL events the window pumps into input state: keyboard (by key
// position), mouse, touch fingers, game controllers (opened as they connect)
// and the accelerometer when the device has one.
#include <SDL.h>

#include <map>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/SdlEvents.h"

class InputSystem;

class SdlInputBackend : public SdlEventListener {
public:
    // Starts SDL's controller and sensor parts and listens to the window's events.
    explicit SdlInputBackend(InputSystem& input);
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    void OnSdlEvent(const SDL_Event& event) override;

    // --- Translation (public so it can be checked without a device) ------------------
    static KeyCode FromScancode(SDL_Scancode code);
    static KeyCode FromControllerButton(Uint8 button);

private:
    // Window coordinates (top-left origin, in points) to drawable pixels from the bottom-left.
    static Vector2 ToPixels(Uint32 windowId, float x, float y);
    // The small finger id for an SDL finger, handing out the lowest free one on landing.
    int FingerId(SDL_FingerID finger, bool landing);

    InputSystem& input_;
    bool subsystems_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    SDL_Sensor* accelerometer_ = nullptr;
    std::map<SDL_FingerID, int> fingers_;
};
