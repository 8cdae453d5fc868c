/*
 * Keeps one shared table of virtual axis providers and one set of names already warned about.
 */
#include "engine/input/InputRouting.h"

#include <cmath>

InputRouting& InputRouting::Instance() {
    static InputRouting instance;
    return instance;
}

uint64_t InputRouting::AddVirtualAxis(std::string axisName, std::function<float()> read) {
    // Ids start at 1, which leaves 0 free to mean no axis.
    const uint64_t id = ++nextId_;
    virtualAxes_[id] = VirtualAxis{std::move(axisName), std::move(read)};
    return id;
}

void InputRouting::RemoveVirtualAxis(uint64_t id) { virtualAxes_.erase(id); }

std::optional<float> InputRouting::ReadVirtualAxis(std::string_view axisName) const {
    std::optional<float> best;
    for (const auto& [id, axis] : virtualAxes_) {
        if (axis.name != axisName) continue;
        const float v = axis.read ? axis.read() : 0.f;
        // Size decides, not sign: -0.8 beats 0.5, and a tie keeps the lower id.
        if (!best || std::fabs(v) > std::fabs(*best)) best = v;
    }
    return best;
}

bool InputRouting::FirstMissing(std::string_view axisName) { return warned_.emplace(axisName).second; }
