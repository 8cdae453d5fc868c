#pragma once
// The input state of one run and the frame hooks that keep it: device backends
// (SDL), input scripts and tests write into it through the feeding calls below;
// the static Input calls read it. Down and up edges collect from the end of one
// frame to the end of the next, so an event that arrives before a frame's game
// code is seen by the whole of that frame whatever order the systems run in.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/time/Engine.h"

class InputSystem : public EngineSystem {
public:
    // Joins the current engine's frame (if an engine exists).
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The current input system; nullptr when none exists.
    static InputSystem* Instance() { return instance_; }

    // --- Tuning ------------------------------------------------------------------------
    // Units per second a keyboard axis moves toward a held direction, and back to 0.
    static constexpr float kSensitivity = 3.f;
    static constexpr float kGravity = 3.f;
    // Stick travel ignored around the centre (the rest is rescaled to reach 1).
    static constexpr float kDeadZone = 0.19f;
    // "Mouse X/Y" units per pixel of pointer motion.
    static constexpr float kMouseScale = 0.1f;

    // --- Feeding: keys and mouse ---------------------------------------------------------
    void SetKey(KeyCode key, bool down);
    // Buttons 0-2; button 0 also reaches the pointer sink as pointer -1.
    void SetMouseButton(int button, bool down);
    // Absolute position; the motion since the last position adds to this frame's delta.
    void SetMousePosition(Vector2 position);
    void AddMouseScroll(Vector2 delta);

    // --- Feeding: touches ------------------------------------------------------------------
    // A finger lands (a second landing of a finger still down is ignored).
    void TouchBegin(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchEnd(int fingerId, Vector2 position, bool canceled = false);

    // --- Feeding: gamepad, tilt, scripted axes ------------------------------------------------
    // Left stick, each axis in [-1, 1], y up.
    void SetGamepadStick(Vector2 stick);
    void SetAcceleration(Vector3 g);
    // Whether a real accelerometer reports (else keys emulate tilt).
    void SetAccelerometerPresent(bool present) { accelerometer_ = present; }
    // An axis held at `value` (clamped to [-1, 1]) until set again; 0 lets go.
    void SetAxisValue(std::string axisName, float value);
    // Lets go of every key, button, finger and stick (the window lost focus).
    void ReleaseAll();

    // --- Scripts ---------------------------------------------------------------------------
    // Plays `script` from now (replacing one still playing).
    void PlayScript(InputScript script);
    // True while scripted events are still due.
    bool scriptPlaying() const { return script_.has_value(); }

    // --- Reading (what Input's static calls return) --------------------------------------------
    float Axis(std::string_view name, bool raw);
    std::optional<bool> Button(std::string_view name, int edge);  // edge: 0 held, 1 down, 2 up
    bool Key(KeyCode key) const { return keys_[Index(key)].held; }
    bool KeyDown(KeyCode key) const { return keys_[Index(key)].down; }
    bool KeyUp(KeyCode key) const { return keys_[Index(key)].up; }
    bool AnyKey() const;
    bool AnyKeyDown() const;
    Vector2 mousePosition() const { return mouse_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 scrollDelta() const { return scroll_; }
    const std::vector<Touch>& touches() const { return touches_; }
    Vector3 acceleration() const;

    // --- The frame ---------------------------------------------------------------------------
    // Plays due script events, then moves the keyboard axes.
    void BeginFrame() override;
    // Clears this frame's edges and motion, retires lifted fingers.
    void EndFrame() override;

private:
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    struct KeyAxis {
        std::string name;
        KeyCode negative[2];
        KeyCode positive[2];
        float value = 0.f;
        // -1, 0 or 1 from the keys held now.
        float Target(const InputSystem& in) const;
    };
    static size_t Index(KeyCode key) { return static_cast<size_t>(key) < kKeyCount ? static_cast<size_t>(key) : 0; }
    static constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);
    void Fire(const InputScriptEvent& e);
    void Sink(int pointer, Vector2 position, PointerPhase phase);
    Touch* FindTouch(int fingerId);

    static InputSystem* instance_;
    Engine* engine_ = nullptr;
    KeyState keys_[kKeyCount];
    KeyAxis horizontal_{"Horizontal", {KeyCode::LeftArrow, KeyCode::A}, {KeyCode::RightArrow, KeyCode::D}};
    KeyAxis vertical_{"Vertical", {KeyCode::DownArrow, KeyCode::S}, {KeyCode::UpArrow, KeyCode::W}};
    Vector2 stick_;
    Vector2 mouse_;
    bool mouseKnown_ = false;
    Vector2 mouseDelta_;
    Vector2 scroll_;
    std::vector<Touch> touches_;
    int primaryFinger_ = -1;  // the finger that drives mouse button 0
    Vector3 acceleration_;
    bool accelerometer_ = false;
    std::map<std::string, float, std::less<>> scriptedAxes_;
    std::optional<InputScript> script_;
    size_t scriptNext_ = 0;
    double scriptStart_ = 0.0;
};
