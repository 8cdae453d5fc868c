/*
 * Keeps the table of quality levels and the chosen index for the whole process. The level-based
 * getters read the table through that index, so they follow a change at once. Antialiasing and
 * shadow size are separate copies in QualityState and move only when ApplyDeferredChanges runs.
 */
#include "engine/render/QualitySettings.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace {
const std::array<QualityLevel, 3>& Levels() {
    // Low keeps a small device smooth: a softer image, fewer particles and blob
    // shadows only; High is what a desktop draws.
    static const std::array<QualityLevel, 3> levels{{
        {"Low", 0.6f, 0.35f, ShadowQuality::Disable, 1024, 0},
        {"Medium", 0.8f, 0.7f, ShadowQuality::HardOnly, 1024, 0},
        {"High", 1.f, 1.f, ShadowQuality::All, 2048, 4},
    }};
    return levels;
}
// The defaults repeat the High row (index 2), so the copies agree with the level before anything
// is selected; change them together with the table.
struct QualityState {
    int level = 2;
    int antiAliasing = 4;
    int shadowResolution = 2048;
};
QualityState& State() {
    static QualityState state;
    return state;
}
}  // namespace

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const QualityLevel& l : Levels()) out.push_back(l.name);
    return out;
}

int QualitySettings::count() { return static_cast<int>(Levels().size()); }

// Clamps silently, so -1 gives Low and 7 gives High; SetQualityLevel logs a warning for the same
// input.
const QualityLevel& QualitySettings::Level(int index) {
    return Levels()[static_cast<size_t>(Mathf::Clamp(index, 0, count() - 1))];
}

int QualitySettings::GetQualityLevel() { return State().level; }

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    const int clamped = Mathf::Clamp(index, 0, count() - 1);
    if (clamped != index) Log::Warning("Quality level " + std::to_string(index) + " out of range, using " +
                                       std::to_string(clamped));
    // Must come before ApplyDeferredChanges, which copies from current().
    State().level = clamped;
    if (applyExpensiveChanges) ApplyDeferredChanges();
}

int QualitySettings::antiAliasing() { return State().antiAliasing; }
int QualitySettings::shadowResolution() { return State().shadowResolution; }

void QualitySettings::ApplyDeferredChanges() {
    State().antiAliasing = current().antiAliasing;
    State().shadowResolution = current().shadowResolution;
}
