#pragma once
// What the game asks of the player's hands: axes, buttons, keys, mouse, touches
// and device tilt, all read through static calls. Values are those of the
// current frame; down and up edges hold for the whole frame they happened in.
//
// Positions are in pixels of the drawable with the origin at the bottom-left
// corner and y growing upwards (the convention of the UI and of screen points).
// Mouse button 0 is the primary pointer: a first touch presses it too, so code
// written for a mouse works with a finger, and touch drags move "Mouse X/Y".
//
// Axes ("Horizontal", "Vertical": arrows or WASD and the gamepad's left stick;
// "Mouse X", "Mouse Y": pointer motion) and buttons ("Jump": Space or gamepad A;
// "Submit", "Cancel", "Fire1") are fixed; other axis names come from virtual
// axes (the UI's on-screen joystick registers "HorizontalJoystick" and
// "VerticalJoystick") or from input scripts. Where several sources feed one
// axis, the one pushed furthest wins.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;  // small and stable while the finger stays down; freed ids are reused
    Vector2 position;
    Vector2 deltaPosition;  // movement since the last frame
    TouchPhase phase = TouchPhase::Canceled;
    int tapCount = 1;
};

// What a pointer did, as the UI's event system hears it. Lost: a touch the system
// took away (a call came in); released without counting as a click.
enum class PointerPhase { Down, Move, Up, Lost };

class Input {
public:
    // --- Axes --------------------------------------------------------------------
    // Smoothed value in [-1, 1]: keyboard axes ramp toward ±1 and fall back to 0
    // at 3 units a second (real time, so menus work while the game is paused).
    static float GetAxis(std::string_view axisName);
    // The same without smoothing: keys give -1, 0 or 1.
    static float GetAxisRaw(std::string_view axisName);

    // --- Buttons (named groups of keys) -------------------------------------------------
    static bool GetButton(std::string_view buttonName);
    static bool GetButtonDown(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);

    // --- Keys ----------------------------------------------------------------------------
    static bool GetKey(KeyCode key);
    // True in the frame the key went down.
    static bool GetKeyDown(KeyCode key);
    // True in the frame the key came up.
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // --- Mouse and primary pointer ----------------------------------------------------------
    // 0 left (or the first finger), 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, bottom-left origin; z is always 0.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();

    // --- Touches -------------------------------------------------------------------------------
    static int touchCount();
    // The index-th touch of this frame (a default Touch, fingerId -1, when out of range).
    static Touch GetTouch(int index);

    // --- Device --------------------------------------------------------------------------------
    // Gravity as the device feels it, in g: (0, 0, -1) lying flat, screen up. With no
    // accelerometer, x follows the keyboard's "Horizontal" at half strength (so tilt
    // steering can be tried on a desktop) and y and z read 0.
    static Vector3 acceleration();

    // --- Virtual axes ----------------------------------------------------------------------------
    // Adds a provider for `axisName`, read on every GetAxis; the id removes it.
    static uint64_t RegisterVirtualAxis(std::string axisName, std::function<float()> read);
    static void UnregisterVirtualAxis(uint64_t id);

    // --- Hooks for the layers above ---------------------------------------------------------------
    // Receives every pointer press, move and release (mouse as pointer -1, touches by
    // fingerId). Unlike the rest of Input, positions here are window pixels from the
    // top-left corner: the UI's event system takes them that way.
    static void SetPointerSink(std::function<void(int pointerId, Vector2 position, PointerPhase phase)> sink);
    // Input scripts press on-screen buttons by name ("Gas", "Brake"); the app binds this.
    static void SetUiButtonHandler(std::function<void(const std::string& buttonName, bool down)> handler);
    // Input scripts tap scene objects by name; the app binds this.
    static void SetTapHandler(std::function<void(const std::string& objectName)> handler);
};
