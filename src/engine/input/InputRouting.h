#pragma once
// Where input reaches beyond its own state: virtual axes other layers provide,
// and the hooks through which pointer events, scripted on-screen button presses
// and scripted taps travel up. It lives outside the input system so the UI can
// register its joysticks before, after, or without one (UI tests read them).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/input/Input.h"

class InputRouting {
public:
    static InputRouting& Instance();

    // --- Virtual axes ------------------------------------------------------------------
    uint64_t AddVirtualAxis(std::string axisName, std::function<float()> read);
    void RemoveVirtualAxis(uint64_t id);
    // The value pushed furthest among the providers of `axisName`; nullopt when none exists.
    std::optional<float> ReadVirtualAxis(std::string_view axisName) const;

    // --- Hooks -----------------------------------------------------------------------------
    std::function<void(int, Vector2, PointerPhase)> pointerSink;
    std::function<void(const std::string&, bool)> uiButtonHandler;
    std::function<void(const std::string&)> tapHandler;

    // --- Warnings ----------------------------------------------------------------------------
    // True the first time `axisName` is asked for without being set up (so the
    // warning is written once per name, not once per frame).
    bool FirstMissing(std::string_view axisName);
    // Forgets which names were warned about (each run warns afresh).
    void ClearWarnings() { warned_.clear(); }

private:
    InputRouting() = default;
    struct VirtualAxis {
        std::string name;
        std::function<float()> read;
    };
    std::map<uint64_t, VirtualAxis> virtualAxes_;
    uint64_t nextId_ = 0;
    std::set<std::string, std::less<>> warned_;
};
