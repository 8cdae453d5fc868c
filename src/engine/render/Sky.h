#pragma once
// Sky looks: a gradient sky material ("Skybox/Gradient") together with the fog,
// ambient light and sun that belong with it, so a scene can switch its whole mood
// in one call. The game picks one look per environment.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

class Light;

struct SkyLook {
    // Sky material.
    Color top, horizon, bottom, sun;
    float sunSize = 1.6f;    // angular radius of the sun disc in degrees
    float exponent = 0.6f;   // how fast the horizon colour gives way to the top colour
    float stars = 0.f;       // 0..1
    float clouds = 0.f;      // 0..1
    Color cloudColor = Color::white();
    float nebula = 0.f;      // 0..1
    Color nebulaA, nebulaB;
    // Scene light that goes with it.
    Color fogColor;
    float fogStart = 80.f, fogEnd = 450.f;
    Color ambientSky, ambientEquator, ambientGround;
    Color lightColor = Color::white();
    float lightIntensity = 1.f;
    Vector3 lightEuler{50.f, -30.f, 0.f};  // sun rotation (pitch down, heading)
};

class Sky {
public:
    // --- Looks ------------------------------------------------------------------------
    // Bright blue day with a few fair-weather clouds and a warm sun.
    static SkyLook ClearDay();
    // Deep violet space with stars and a nebula band; meant to turn slowly via "_Rotation".
    static SkyLook DeepSpace();
    // Dusty orange desert dusk with a low sun.
    static SkyLook DesertDusk();

    // --- Using one -----------------------------------------------------------------------
    // A new sky material for `look` ("_Rotation" starts at 0).
    static std::shared_ptr<Material> CreateMaterial(const SkyLook& look);
    // Makes `look` the scene's: sky material, fog, ambient light, and (when given) the
    // sun's colour, intensity and rotation. Returns the sky material it installed.
    static std::shared_ptr<Material> Apply(const SkyLook& look, Light* sun = nullptr);
};
