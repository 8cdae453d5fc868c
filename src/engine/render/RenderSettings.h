#pragma once
// Scene-wide look: ambient light, fog, the sky material and the sun. One set for
// the running game; scene builders set it when they build their scene.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Ref.h"

class Light;

enum class AmbientMode { Flat, Trilight };
enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    // --- Ambient light -----------------------------------------------------------------
    // Trilight blends sky, equator and ground colours by each surface's facing, which
    // keeps shadowed sides readable; Flat uses the sky colour alone.
    static AmbientMode ambientMode();
    static void SetAmbientMode(AmbientMode mode);
    // The sky colour (the whole ambient light in Flat mode).
    static Color ambientLight();
    static void SetAmbientLight(Color c);
    static Color ambientSkyColor() { return ambientLight(); }
    static void SetAmbientSkyColor(Color c) { SetAmbientLight(c); }
    static Color ambientEquatorColor();
    static void SetAmbientEquatorColor(Color c);
    static Color ambientGroundColor();
    static void SetAmbientGroundColor(Color c);
    static float ambientIntensity();
    static void SetAmbientIntensity(float v);

    // --- Fog ---------------------------------------------------------------------------------
    static bool fog();
    static void SetFog(bool on);
    static FogMode fogMode();
    static void SetFogMode(FogMode mode);
    static Color fogColor();
    static void SetFogColor(Color c);
    // Exponential modes.
    static float fogDensity();
    static void SetFogDensity(float d);
    // Linear mode: distances in metres where fog starts and where it is total.
    static float fogStartDistance();
    static void SetFogStartDistance(float d);
    static float fogEndDistance();
    static void SetFogEndDistance(float d);

    // --- Sky and sun ------------------------------------------------------------------------
    // The sky material (a "Skybox/Gradient" material; its "_Rotation" turns it about Y).
    static std::shared_ptr<Material> skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
    // The light the renderer treats as the sun (else the brightest directional light).
    static Light* sun();
    static void SetSun(Light* light);

    // --- Whole set -----------------------------------------------------------------------------
    // Back to the defaults (no sky, no fog, neutral ambient); tests and scene builders start here.
    static void Reset();
};
