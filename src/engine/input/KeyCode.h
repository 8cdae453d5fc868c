#pragma once
// Physical keys (and gamepad buttons) as the game names them. Keyboard keys are
// matched by position, so WASD sits under the left hand on every layout.
#include <optional>
#include <string_view>

enum class KeyCode {
    None = 0,
    // Letters.
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    // The digit row.
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    // Arrows.
    UpArrow, DownArrow, LeftArrow, RightArrow,
    // Editing and control keys.
    Space, Escape, Return, Backspace, Tab, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    // Function keys.
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // Mouse buttons as keys (left, right, middle).
    Mouse0, Mouse1, Mouse2,
    // Gamepad buttons: A, B, X, Y, left and right shoulder, Back, Start, left and right stick.
    JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
    JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
    Count
};

// --- Names ---------------------------------------------------------------------
// The key's name as written in code and input scripts ("Space", "UpArrow", "F1", "A").
std::string_view KeyCodeName(KeyCode key);
// The key with that name, ignoring case; digits alone ("1") mean the digit row.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
