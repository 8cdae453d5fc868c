/*
 * Builds a list of input events ordered by time, from chained calls in code or from JSON text.
 * Both routes end in Add, so events may arrive in any order. LoadFile reads a file whole and hands
 * it to Parse, which has ReadEntry check each array entry. An unreadable file or a document that
 * is not an array yields no script, while a bad entry is logged and skipped and the others still
 * load.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

// --- Building --------------------------------------------------------------------------------

void InputScript::Add(InputScriptEvent event) {
    // Keep time order; equal times keep the order they were added in.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.t,
                               [](double t, const InputScriptEvent& e) { return t < e.t; });
    // upper_bound points past events with an equal time, where lower_bound would point before
    // them. A Tap with hold 0 therefore still has its press ahead of its release.
    events_.insert(at, std::move(event));
}

namespace {
InputScriptEvent At(double t, InputScriptEvent::Kind kind) {
    InputScriptEvent e;
    e.t = t;
    e.kind = kind;
    return e;
}
}  // namespace

InputScript& InputScript::Key(double t, KeyCode key, bool down) {
    InputScriptEvent e = At(t, InputScriptEvent::Kind::Key);
    e.key = key;
    e.down = down;
    Add(std::move(e));
    return *this;
}

// Adds two events: t = 1 with hold 0.5 presses at 1 and releases at 1.5. A negative hold would
// sort the release before the press.
InputScript& InputScript::Tap(double t, KeyCode key, double hold) { return Key(t, key, true).Key(t + hold, key, false); }

InputScript& InputScript::Axis(double t, std::string axisName, float value) {
    InputScriptEvent e = At(t, InputScriptEvent::Kind::Axis);
    e.name = std::move(axisName);
    e.value = value;
    Add(std::move(e));
    return *this;
}

InputScript& InputScript::PointerDown(double t, int pointer, Vector2 position) {
    return Pointer(t, InputScriptEvent::Kind::PointerDown, pointer, position);
}

InputScript& InputScript::PointerMove(double t, int pointer, Vector2 position) {
    return Pointer(t, InputScriptEvent::Kind::PointerMove, pointer, position);
}

InputScript& InputScript::PointerUp(double t, int pointer, Vector2 position) {
    return Pointer(t, InputScriptEvent::Kind::PointerUp, pointer, position);
}

InputScript& InputScript::Pointer(double t, InputScriptEvent::Kind kind, int pointer, Vector2 position) {
    InputScriptEvent e = At(t, kind);
    e.pointer = pointer;
    e.position = position;
    Add(std::move(e));
    return *this;
}

InputScript& InputScript::Button(double t, std::string buttonName, bool down) {
    InputScriptEvent e = At(t, InputScriptEvent::Kind::Button);
    e.name = std::move(buttonName);
    e.down = down;
    Add(std::move(e));
    return *this;
}

// Unlike Tap, which presses and releases a key, this adds a single event that carries a name.
InputScript& InputScript::TapObject(double t, std::string objectName) {
    InputScriptEvent e = At(t, InputScriptEvent::Kind::Tap);
    e.name = std::move(objectName);
    Add(std::move(e));
    return *this;
}

// --- Loading ----------------------------------------------------------------------------------

namespace {
using nlohmann::json;

// The fields each action allows; anything else is a typo worth reporting, since a
// misspelt "down" would otherwise silently turn a press into a move.
const std::vector<std::string>& Allowed(const std::string& action) {
    // A new action needs an entry here, a place in ReadEntry's list of action names and a branch
    // there to read it. The map is static, so the returned reference stays valid.
    static const std::map<std::string, std::vector<std::string>> kAllowed = {
        {"key", {"t", "key", "down"}},
        {"axis", {"t", "axis", "value"}},
        {"pointer", {"t", "pointer", "x", "y", "down"}},
        {"button", {"t", "button", "down"}},
        {"tap", {"t", "tap"}},
    };
    // at throws for an unknown action, so callers pass only names that are in the table.
    return kAllowed.at(action);
}

// Fills `e` from one entry; returns the problem, or "" when the entry is good.
std::string ReadEntry(const json& j, InputScriptEvent& e) {
    if (!j.is_object()) return "an event is a JSON object";
    if (!j.contains("t")) return "missing \"t\" (seconds)";
    if (!j["t"].is_number()) return "\"t\" must be a number of seconds";
    e.t = j["t"].get<double>();
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(e.t >= 0.0)) return "\"t\" must not be negative";

    std::string action;
    // The action is given by which of these fields is present, as in {"t": 1, "key": "Space",
    // "down": true}. The loop runs on after a match in order to catch a second action.
    for (const char* a : {"key", "axis", "pointer", "button", "tap"}) {
        if (!j.contains(a)) continue;
        if (!action.empty()) return "an event has one action, not both \"" + action + "\" and \"" + a + "\"";
        action = a;
    }
    if (action.empty()) return "no action (one of \"key\", \"axis\", \"pointer\", \"button\", \"tap\")";
    const auto& allowed = Allowed(action);
    for (const auto& [field, value] : j.items())
        if (std::find(allowed.begin(), allowed.end(), field) == allowed.end())
            return "unknown field \"" + field + "\" for a " + action + " event";

    // Like ReadEntry, this returns the problem or an empty string. When "down" is absent and not
    // required, e.down keeps its earlier value.
    auto readDown = [&](bool required) -> std::string {
        if (!j.contains("down")) return required ? "missing \"down\" (true or false)" : "";
        if (!j["down"].is_boolean()) return "\"down\" must be true or false";
        e.down = j["down"].get<bool>();
        return "";
    };
    // Indexing a const json object needs the key to exist. Callers pass the action's own name,
    // which the loop above has already found.
    auto readName = [&](const char* field) -> std::string {
        if (!j[field].is_string() || j[field].get<std::string>().empty())
            return std::string("\"") + field + "\" must be a non-empty string";
        e.name = j[field].get<std::string>();
        return "";
    };

    using Kind = InputScriptEvent::Kind;
    if (action == "key") {
        e.kind = Kind::Key;
        if (!j["key"].is_string()) return "\"key\" must be a key name such as \"Space\"";
        auto key = KeyCodeFromName(j["key"].get<std::string>());
        // None is refused as well as unknown names, so a loaded key event names a real key.
        if (!key || *key == KeyCode::None) return "unknown key \"" + j["key"].get<std::string>() + "\"";
        e.key = *key;
        return readDown(true);
    }
    if (action == "axis") {
        e.kind = Kind::Axis;
        if (auto p = readName("axis"); !p.empty()) return p;
        if (!j.contains("value") || !j["value"].is_number()) return "missing or non-numeric \"value\"";
        e.value = j["value"].get<float>();
        if (e.value < -1.f || e.value > 1.f) return "\"value\" must lie between -1 and 1";
        return "";
    }
    if (action == "pointer") {
        if (!j["pointer"].is_number_integer() || j["pointer"].get<int>() < 0)
            return "\"pointer\" must be a whole number from 0";
        e.pointer = j["pointer"].get<int>();
        if (!j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number())
            return "a pointer event needs numbers \"x\" and \"y\" (pixels from the bottom-left)";
        e.position = {j["x"].get<float>(), j["y"].get<float>()};
        // e.down alone cannot tell a missing field from false, so presence is noted separately: no
        // "down" is a move, true a press, false a release.
        const bool hasDown = j.contains("down");
        // This must run before the kind is chosen, because it fills the e.down read there.
        if (auto p = readDown(false); !p.empty()) return p;
        e.kind = !hasDown ? Kind::PointerMove : e.down ? Kind::PointerDown : Kind::PointerUp;
        return "";
    }
    if (action == "button") {
        e.kind = Kind::Button;
        if (auto p = readName("button"); !p.empty()) return p;
        return readDown(true);
    }
    // Tap is the one action left, so branches for others belong above this line.
    e.kind = Kind::Tap;
    return readName("tap");
}
}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& source) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        Log::Error("Input script '" + source + "': not JSON (it breaks at byte " + std::to_string(e.byte) + ")");
        return std::nullopt;
    }
    if (!doc.is_array()) {
        Log::Error("Input script '" + source + "': expected a JSON array of events");
        return std::nullopt;
    }
    InputScript script;
    for (size_t i = 0; i < doc.size(); ++i) {
        // A fresh event for each entry keeps fields filled in before a failure from leaking into
        // the next one.
        InputScriptEvent e;
        const std::string problem = ReadEntry(doc[i], e);
        if (!problem.empty()) {
            Log::Error("Input script '" + source + "': entry [" + std::to_string(i) + "]: " + problem +
                       "; the entry is skipped");
            continue;
        }
        script.Add(std::move(e));
    }
    // An empty array, or one whose entries were all skipped, gives an empty script rather than
    // nullopt.
    return script;
}

std::optional<InputScript> InputScript::LoadFile(const std::string& path) {
    // Binary mode leaves line endings untouched, so the byte position in a parse error matches the
    // file on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Input script '" + path + "': the file cannot be opened");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}
