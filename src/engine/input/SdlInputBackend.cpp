/*
 * Translates SDL events into feeding calls on the input system. The constructor opens the devices
 * and registers as a listener; after that OnSdlEvent receives each event, converts its key codes,
 * ids and coordinates, and writes the result to the input system. Held keys and edges live there,
 * while this class keeps only device bookkeeping: open controllers, the accelerometer and the
 * numbers given to fingers. The input system is held by reference and must stay alive while this
 * object is registered.
 */
#include "engine/input/SdlInputBackend.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"

// Failure to start controllers and sensors is not fatal: the listener is still added, so keyboard,
// mouse and touch events keep working.
SdlInputBackend::SdlInputBackend(InputSystem& input) : input_(input) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0) {
        subsystems_ = true;
        // Phones and tablets report an accelerometer; desktops usually do not, and
        // then the keys stand in for tilt (see Input::acceleration).
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            // Skips other sensor types and takes the first accelerometer that opens; one that
            // fails to open leaves the pointer null and the search goes on.
            if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
            accelerometer_ = SDL_SensorOpen(i);
            if (accelerometer_) break;
        }
    } else {
        Log::Warning(std::string("Input: no game controllers or sensors (") + SDL_GetError() + ")");
    }
    input_.SetAccelerometerPresent(accelerometer_ != nullptr);
    SdlEvents::Instance().AddListener(this);
}

SdlInputBackend::~SdlInputBackend() {
    // Unregistering comes first so no event reaches a half-closed backend. Device handles are then
    // closed before the subsystem that owns them is quit.
    SdlEvents::Instance().RemoveListener(this);
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    // SDL counts subsystem starts, so this is done only if the constructor's start succeeded; an
    // extra quit could shut the subsystem down for another user.
    if (subsystems_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

// Letters, digits 1 to 9 and function keys are mapped by offset, which needs both enums to list
// them in the same consecutive order. For example SDL_SCANCODE_C is 2 past A, giving KeyCode::C.
// Unmapped keys become None, which SetKey ignores.
KeyCode SdlInputBackend::FromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        // Handled apart from the other digits because SDL places 0 after 9, while KeyCode places
        // Alpha0 before Alpha1.
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_RETURN:
        // The keypad's Enter shares Return's state, so releasing either one releases Return.
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_DELETE: return KeyCode::Delete;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

// SDL names the buttons by their place on an Xbox-style pad. Buttons without a mapping, such as
// the guide button, become None and are ignored by SetKey.
KeyCode SdlInputBackend::FromControllerButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::JoystickButton0;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::JoystickButton1;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::JoystickButton2;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::JoystickButton3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::JoystickButton4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::JoystickButton5;
        case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::JoystickButton6;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::JoystickButton7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return KeyCode::JoystickButton8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return KeyCode::JoystickButton9;
        // The pad's cross works as the arrow keys: it steers and moves menu focus.
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DownArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::RightArrow;
        default: return KeyCode::None;
    }
}

// Converts window points with y down to screen pixels with y up. With a 960x540 window drawn at
// 1920x1080 the scale is 2, so (100, 40) becomes (200, 1000). If the window is not found or a size
// is 0, the scale stays 1 and only the flip applies.
Vector2 SdlInputBackend::ToPixels(Uint32 windowId, float x, float y) {
    float sx = 1.f, sy = 1.f;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        // High-density displays draw more pixels than the window has points.
        if (ww > 0 && wh > 0 && Screen::width() > 0 && Screen::height() > 0) {
            sx = static_cast<float>(Screen::width()) / ww;
            sy = static_cast<float>(Screen::height()) / wh;
        }
    }
    return {x * sx, static_cast<float>(Screen::height()) - y * sy};
}

// Gives each SDL finger a small number that it keeps until it lifts, since SDL's own ids can be
// large and arbitrary. An unknown finger gets a number only when landing; otherwise the result is
// -1, telling the caller to drop the event.
int SdlInputBackend::FingerId(SDL_FingerID finger, bool landing) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!landing) return -1;
    int id = 0;
    // Finds the lowest number not in use: with 0 and 2 taken it tries 0, then stops at 1. The
    // break leaves before the loop's increment, so id is still the free number.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [f, small] : fingers_)
            if (small == id) taken = true;
        if (!taken) break;
    }
    fingers_[finger] = id;
    return id;
}

void SdlInputBackend::OnSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Held keys repeat; only the first press is a press.
            if (e.key.repeat) break;
            // SetKey works on held state, so keys that map to None or are already in the requested
            // state change nothing.
            input_.SetKey(FromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            break;

        // SDL also mirrors fingers as a mouse; the input system does its own mirroring
        // of the first finger, so those copies are dropped.
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input_.SetMousePosition(ToPixels(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // The position is updated before the button so that the pointer sink gets the Down or
            // Up at the place of the click, even if no motion event came first.
            input_.SetMousePosition(ToPixels(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            // SDL numbers the middle button before the right one, so the order is translated
            // explicitly. Extra side buttons become -1, which SetMouseButton rejects.
            const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                               : e.button.button == SDL_BUTTON_RIGHT ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            input_.SetMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // The precise values keep the fractions of a step that smooth wheels and trackpads
            // report.
            input_.AddMouseScroll({e.wheel.preciseX, e.wheel.preciseY});
            break;

        // Fingers come in normalised to the window.
        case SDL_FINGERDOWN: {
            // SDL's touch y runs from 0 at the top to 1 at the bottom. On a 1920x1080 screen
            // (0.25, 0.25) becomes (480, 810).
            const Vector2 p{e.tfinger.x * Screen::width(), (1.f - e.tfinger.y) * Screen::height()};
            input_.TouchBegin(FingerId(e.tfinger.fingerId, true), p);
            break;
        }
        case SDL_FINGERMOTION: {
            const int id = FingerId(e.tfinger.fingerId, false);
            // A finger whose landing was not seen has no number, and its motion is dropped.
            if (id >= 0) input_.TouchMove(id, {e.tfinger.x * Screen::width(), (1.f - e.tfinger.y) * Screen::height()});
            break;
        }
        case SDL_FINGERUP: {
            const int id = FingerId(e.tfinger.fingerId, false);
            if (id < 0) break;
            input_.TouchEnd(id, {e.tfinger.x * Screen::width(), (1.f - e.tfinger.y) * Screen::height()});
            // Erased only after TouchEnd has used the number, which then becomes free for the next
            // finger to land.
            fingers_.erase(e.tfinger.fingerId);
            break;
        }

        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index, good only for opening. Later events carry
            // the instance id instead, so the handle is stored under that.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
                Log::Info(std::string("Input: game controller connected (") +
                          (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed") + ")");
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here `which` is the instance id, matching the map's key. A pad that was not opened
            // here is not found, and its removal changes nothing.
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
                // A pad pulled out mid-turn must not leave the car steering.
                input_.SetGamepadStick({});
                // Steps through the ten consecutive joystick codes. SetKey ignores those not held,
                // so only buttons that were down get an up edge.
                for (int k = static_cast<int>(KeyCode::JoystickButton0); k <= static_cast<int>(KeyCode::JoystickButton9); ++k)
                    input_.SetKey(static_cast<KeyCode>(k), false);
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            SDL_GameController* c = SDL_GameControllerFromInstanceID(e.caxis.which);
            if (!c) break;
            auto read = [c](SDL_GameControllerAxis a) {
                // SDL's range is -32768 to 32767, so full negative travel divides to slightly
                // below -1 and needs the clamp.
                return std::clamp(SDL_GameControllerGetAxis(c, a) / 32767.f, -1.f, 1.f);
            };
            // One event reports one axis, but SetGamepadStick replaces both, so the other is read
            // from the pad as well. The right stick and triggers are not used. Connected pads
            // share a single stick state, and the last one to move sets it.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                // SDL's stick y grows downwards; ours grows up.
                input_.SetGamepadStick({read(SDL_CONTROLLER_AXIS_LEFTX), -read(SDL_CONTROLLER_AXIS_LEFTY)});
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            input_.SetKey(FromControllerButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            break;

        case SDL_SENSORUPDATE:
            // Updates from other sensors are ignored; the event's `which` is an instance id, so it
            // is compared with that of the opened accelerometer.
            if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_)) {
                // SDL reports the push that holds the device up (m/s², +Y up at rest);
                // the game wants gravity itself in g, pointing down.
                const float g = SDL_STANDARD_GRAVITY;
                // A device held upright and still reads about (0, 9.81, 0) and becomes (0, -1, 0).
                input_.SetAcceleration({-e.sensor.data[0] / g, -e.sensor.data[1] / g, -e.sensor.data[2] / g});
            }
            break;

        case SDL_WINDOWEVENT:
            // Keys released while another window has focus never reach us: let go of all.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.ReleaseAll();
            break;
        default: break;
    }
}
