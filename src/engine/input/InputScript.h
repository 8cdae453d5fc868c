#pragma once
// A timeline of player actions, played into the input system as if a player
// did them: keys, axis positions, pointers (fingers), on-screen buttons pressed
// by name and scene objects tapped by name. Tests build one in code; the game's
// --input-script flag loads one from JSON.
//
// Times are seconds of real (unscaled) time since the script started playing,
// so a script can drive menus while the game is paused at time scale 0. An event
// fires in the first frame whose start is at or past its time.
//
// JSON: an array of objects, each with "t" and one action:
//   {"t": 0.5, "key": "Space", "down": true}
//   {"t": 1.0, "axis": "Horizontal", "value": -1}      (held until set again)
//   {"t": 1.5, "pointer": 0, "x": 960, "y": 540, "down": true}   ("down" false lifts;
//                                                      without "down" the pointer moves)
//   {"t": 2.0, "button": "Gas", "down": true}
//   {"t": 2.5, "tap": "PlayButton"}
// Pointer positions are pixels from the bottom-left corner.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

struct InputScriptEvent {
    enum class Kind { Key, Axis, PointerDown, PointerMove, PointerUp, Button, Tap };
    double t = 0.0;
    Kind kind = Kind::Key;
    KeyCode key = KeyCode::None;
    bool down = false;
    std::string name;  // axis, button or object name
    float value = 0.f;
    int pointer = 0;
    Vector2 position;
};

class InputScript {
public:
    // --- Loading -----------------------------------------------------------------
    // Reads a JSON script. A file that cannot be read or parsed gives one error line
    // naming it and nullopt; each bad entry gives one line naming the file, the entry's
    // index in the array (from 0) and the problem, and is left out.
    static std::optional<InputScript> LoadFile(const std::string& path);
    // The same for JSON text; `source` names it in messages.
    static std::optional<InputScript> Parse(const std::string& json, const std::string& source);

    // --- Building in code ----------------------------------------------------------------
    InputScript& Key(double t, KeyCode key, bool down);
    // Presses at `t` and releases `hold` seconds later.
    InputScript& Tap(double t, KeyCode key, double hold = 0.05);
    InputScript& Axis(double t, std::string axisName, float value);
    InputScript& PointerDown(double t, int pointer, Vector2 position);
    InputScript& PointerMove(double t, int pointer, Vector2 position);
    InputScript& PointerUp(double t, int pointer, Vector2 position);
    InputScript& Button(double t, std::string buttonName, bool down);
    InputScript& TapObject(double t, std::string objectName);
    void Add(InputScriptEvent event);

    // --- Contents ----------------------------------------------------------------------------
    // In time order (events at the same time keep the order they were added in).
    const std::vector<InputScriptEvent>& events() const { return events_; }
    // Time of the last event (0 when empty).
    double duration() const { return events_.empty() ? 0.0 : events_.back().t; }

private:
    InputScript& Pointer(double t, InputScriptEvent::Kind kind, int pointer, Vector2 position);
    std::vector<InputScriptEvent> events_;
};
