/*
 * Stores the scene's ambient light, fog, sky material and sun in one static struct, created with
 * its defaults on first use. The setters store values as given, without range checks, and the
 * renderer reads them back each time it draws a frame with a camera. A change therefore shows from
 * the next such frame, with no notification.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Light.h"

namespace {
// These initialisers are also what Reset restores, so a new field needs a sensible default here.
struct Settings {
    AmbientMode ambientMode = AmbientMode::Trilight;
    Color ambientSky{0.55f, 0.62f, 0.75f, 1.f};
    Color ambientEquator{0.45f, 0.45f, 0.45f, 1.f};
    Color ambientGround{0.25f, 0.23f, 0.2f, 1.f};
    float ambientIntensity = 1.f;
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.75f, 0.82f, 0.9f, 1.f};
    float fogDensity = 0.01f;
    // Read in linear mode only; with 60 and 400, a surface 230 m away is half fogged.
    float fogStart = 60.f;
    float fogEnd = 400.f;
    std::shared_ptr<Material> skybox;
    Ref<Light> sun;
};
Settings& S() {
    static Settings settings;
    return settings;
}
}  // namespace

AmbientMode RenderSettings::ambientMode() { return S().ambientMode; }
void RenderSettings::SetAmbientMode(AmbientMode mode) { S().ambientMode = mode; }
// Shares the ambientSky field with the sky colour accessors in the header, so setting either one
// changes both.
Color RenderSettings::ambientLight() { return S().ambientSky; }
void RenderSettings::SetAmbientLight(Color c) { S().ambientSky = c; }
Color RenderSettings::ambientEquatorColor() { return S().ambientEquator; }
void RenderSettings::SetAmbientEquatorColor(Color c) { S().ambientEquator = c; }
Color RenderSettings::ambientGroundColor() { return S().ambientGround; }
void RenderSettings::SetAmbientGroundColor(Color c) { S().ambientGround = c; }
float RenderSettings::ambientIntensity() { return S().ambientIntensity; }
void RenderSettings::SetAmbientIntensity(float v) { S().ambientIntensity = v; }
bool RenderSettings::fog() { return S().fog; }
void RenderSettings::SetFog(bool on) { S().fog = on; }
FogMode RenderSettings::fogMode() { return S().fogMode; }
void RenderSettings::SetFogMode(FogMode mode) { S().fogMode = mode; }
Color RenderSettings::fogColor() { return S().fogColor; }
void RenderSettings::SetFogColor(Color c) { S().fogColor = c; }
float RenderSettings::fogDensity() { return S().fogDensity; }
void RenderSettings::SetFogDensity(float d) { S().fogDensity = d; }
float RenderSettings::fogStartDistance() { return S().fogStart; }
void RenderSettings::SetFogStartDistance(float d) { S().fogStart = d; }
float RenderSettings::fogEndDistance() { return S().fogEnd; }
void RenderSettings::SetFogEndDistance(float d) { S().fogEnd = d; }
std::shared_ptr<Material> RenderSettings::skybox() { return S().skybox; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) { S().skybox = std::move(material); }
Light* RenderSettings::sun() { return S().sun.get(); }
void RenderSettings::SetSun(Light* light) { S().sun = light; }
// Assigning a fresh Settings also drops this struct's share of the sky material and clears the
// sun.
void RenderSettings::Reset() { S() = Settings{}; }
