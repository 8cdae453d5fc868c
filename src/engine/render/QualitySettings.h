#pragma once
// Rendering quality levels, chosen by index (the game picks one from the device's
// memory). Each level sets the 3D resolution scale, how many particles emitters
// spawn, the sun's shadows and antialiasing.
#include <cstdint>
#include <string>
#include <vector>

enum class ShadowQuality { Disable, HardOnly, All };

struct QualityLevel {
    std::string name;
    float resolutionScale;  // 3D scene drawn at this fraction of the screen, then scaled up
    float particleDensity;  // multiplies every emitter's rate and burst counts
    ShadowQuality shadows;  // Disable: blob shadows only
    int shadowResolution;   // shadow map size in texels
    int antiAliasing;       // multisample count (0 = off)
};

class QualitySettings {
public:
    // --- Levels -------------------------------------------------------------------------
    // "Low", "Medium", "High" (indices 0, 1, 2).
    static std::vector<std::string> names();
    static int count();
    static const QualityLevel& Level(int index);

    // --- Current level --------------------------------------------------------------------
    static int GetQualityLevel();
    // Selects level `index` (clamped to the valid range). With `applyExpensiveChanges`
    // false, changes that rebuild render targets (antialiasing, shadow map size) wait for
    // the next window resize; everything else applies on the next frame.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static const QualityLevel& current() { return Level(GetQualityLevel()); }

    // --- What the renderer reads -------------------------------------------------------------
    static float resolutionScale() { return current().resolutionScale; }
    static float particleDensity() { return current().particleDensity; }
    static ShadowQuality shadows() { return current().shadows; }
    // Multisample count and shadow map size in force (may lag the level, see above).
    static int antiAliasing();
    static int shadowResolution();
    // Called by the renderer when it rebuilds its targets anyway (a resize).
    static void ApplyDeferredChanges();
};
