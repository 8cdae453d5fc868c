/*
 * Describes skies as plain SkyLook values and puts one into effect. A preset fills a SkyLook,
 * CreateMaterial turns its sky part into a gradient skybox material, and Apply installs that
 * material and writes the fog, ambient and sun parts to RenderSettings and the light. The presets
 * themselves change nothing until they are applied.
 */
#include "engine/render/Sky.h"

#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Transform.h"

// Stars and nebula are not set here and keep SkyLook's defaults.
SkyLook Sky::ClearDay() {
    SkyLook l;
    l.top = Color::Hex(0x2f6fd6);
    l.horizon = Color::Hex(0xc4e0f7);
    l.bottom = Color::Hex(0x9fb7c9);
    l.sun = Color::Hex(0xfff0c8);
    l.sunSize = 1.4f;
    l.exponent = 0.55f;
    l.clouds = 0.45f;
    l.cloudColor = Color::Hex(0xffffff);
    l.fogColor = Color::Hex(0xbfd9ef);
    l.fogStart = 90.f;
    l.fogEnd = 520.f;
    l.ambientSky = Color::Hex(0x9cc0e8);
    l.ambientEquator = Color::Hex(0x8e9aa3);
    l.ambientGround = Color::Hex(0x5b5446);
    l.lightColor = Color::Hex(0xfff3de);
    l.lightIntensity = 1.15f;
    l.lightEuler = {48.f, -35.f, 0.f};
    return l;
}

SkyLook Sky::DeepSpace() {
    SkyLook l;
    l.top = Color::Hex(0x07051a);
    l.horizon = Color::Hex(0x2a1b5e);
    l.bottom = Color::Hex(0x0c0a22);
    l.sun = Color::Hex(0xbfd4ff);
    l.sunSize = 0.8f;
    l.exponent = 0.45f;
    l.stars = 1.f;
    l.nebula = 0.8f;
    l.nebulaA = Color::Hex(0x8a2fb8);
    l.nebulaB = Color::Hex(0x1d8fd6);
    l.fogColor = Color::Hex(0x1d1440);
    l.fogStart = 120.f;
    l.fogEnd = 700.f;
    l.ambientSky = Color::Hex(0x6c5fc4);
    l.ambientEquator = Color::Hex(0x3c3470);
    l.ambientGround = Color::Hex(0x1c1736);
    l.lightColor = Color::Hex(0xd9e4ff);
    l.lightIntensity = 1.05f;
    l.lightEuler = {55.f, 20.f, 0.f};
    return l;
}

// The light's pitch of 24 degrees is half of ClearDay's 48, so shadows run longer: about 2.2 times
// an object's height (1 / tan 24°) against 0.9.
SkyLook Sky::DesertDusk() {
    SkyLook l;
    l.top = Color::Hex(0x3b5ea8);
    l.horizon = Color::Hex(0xf2b36b);
    l.bottom = Color::Hex(0xb9835a);
    l.sun = Color::Hex(0xffc98a);
    l.sunSize = 2.f;
    l.exponent = 0.7f;
    l.clouds = 0.25f;
    l.cloudColor = Color::Hex(0xffd9b0);
    l.fogColor = Color::Hex(0xe8b98a);
    l.fogStart = 70.f;
    l.fogEnd = 420.f;
    l.ambientSky = Color::Hex(0xa9a6cc);
    l.ambientEquator = Color::Hex(0xb08a6e);
    l.ambientGround = Color::Hex(0x6b4a33);
    l.lightColor = Color::Hex(0xffd2a0);
    l.lightIntensity = 1.2f;
    l.lightEuler = {24.f, 60.f, 0.f};
    return l;
}

// Writes each property even when the preset left its field at the default. A new sky field in
// SkyLook needs a line here to reach the material.
std::shared_ptr<Material> Sky::CreateMaterial(const SkyLook& look) {
    auto m = Material::Create("Skybox/Gradient", Color::white(), "Sky");
    m->SetColor("_TopColor", look.top);
    m->SetColor("_HorizonColor", look.horizon);
    m->SetColor("_BottomColor", look.bottom);
    m->SetColor("_SunColor", look.sun);
    m->SetFloat("_SunSize", look.sunSize);
    m->SetFloat("_Exponent", look.exponent);
    m->SetFloat("_Stars", look.stars);
    m->SetFloat("_Clouds", look.clouds);
    m->SetColor("_CloudColor", look.cloudColor);
    m->SetFloat("_Nebula", look.nebula);
    m->SetColor("_NebulaColorA", look.nebulaA);
    m->SetColor("_NebulaColorB", look.nebulaB);
    // Not part of the look: a new sky starts unturned.
    m->SetFloat("_Rotation", 0.f);
    return m;
}

// Returns the same material it installs as the skybox, so the caller can keep hold of it.
std::shared_ptr<Material> Sky::Apply(const SkyLook& look, Light* sun) {
    auto material = CreateMaterial(look);
    RenderSettings::SetSkybox(material);
    RenderSettings::SetFog(true);
    // Linear fog grows evenly between the start and end distances: with ClearDay's 90 and 520 it
    // is half strength at 305.
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogColor(look.fogColor);
    RenderSettings::SetFogStartDistance(look.fogStart);
    RenderSettings::SetFogEndDistance(look.fogEnd);
    RenderSettings::SetAmbientMode(AmbientMode::Trilight);
    RenderSettings::SetAmbientSkyColor(look.ambientSky);
    RenderSettings::SetAmbientEquatorColor(look.ambientEquator);
    RenderSettings::SetAmbientGroundColor(look.ambientGround);
    // Without a light the sky, fog and ambient light still change, while the sun registered in
    // RenderSettings is not touched here.
    if (sun) {
        sun->color = look.lightColor;
        sun->intensity = look.lightIntensity;
        sun->transform()->SetRotation(Quaternion::Euler(look.lightEuler));
        RenderSettings::SetSun(sun);
    }
    return material;
}
