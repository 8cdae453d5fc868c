/*
 * Renders tiny scenes offscreen and judges them by the average colour of a few pixels. A test
 * builds its objects, ticks the world so that a frame is drawn, then captures the image; captures
 * without a tick in between read the same frame. Colours are held against loose bounds, and the
 * renderer's frame statistics confirm what pixels alone cannot tell, such as the number of
 * particles.
 */
#include <gtest/gtest.h>

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sky.h"
#include "engine/render/OffscreenFixture.h"

namespace {

// Small scenes with one thing to look at, each checking one step from material to pixel.
class RenderPipeline : public OffscreenTest {
protected:
    // A camera at the origin looking along +Z at black.
    Camera* MakeCamera(float depth = 0.f, Vector3 pos = {}, Vector3 euler = {}) {
        auto* go = GameObject::Create("Camera");
        go->transform()->SetPosition(pos);
        go->transform()->SetRotation(Quaternion::Euler(euler));
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::black();
        cam->depth = depth;
        return cam;
    }
    // A quad filling the view of a camera at `camPos` looking along +Z.
    MeshRenderer* Card(std::shared_ptr<Material> m, Vector3 camPos = {}, float distance = 5.f) {
        auto* go = GameObject::Create("Card");
        go->transform()->SetPosition(camPos + Vector3{0, 0, distance});
        // The size grows with distance, 20 by 12.5 at 5 and 320 by 200 at 80, so the card covers
        // the same share of the view wherever it stands.
        return go->AddComponent<MeshRenderer>(Mesh::Quad(distance * 4.f, distance * 2.5f), std::move(m));
    }
    Color Centre() {
        w.Tick();
        return Capture().Mean(kWidth / 2, kHeight / 2);
    }
};

TEST_F(RenderPipeline, OnlyTheHighestDepthCameraIsDrawn) {
    // The cameras stand 100 apart, each facing its own card, which reaches only 10 to either side.
    // The colour in the centre therefore tells which camera was drawn.
    Camera* a = MakeCamera(1.f, {0, 0, 0});
    Camera* b = MakeCamera(0.f, {100, 0, 0});
    Card(Material::Create("Unlit/Color", Color::red()), {0, 0, 0});
    Card(Material::Create("Unlit/Color", Color::blue()), {100, 0, 0});
    Color c = Centre();
    EXPECT_GT(c.r, 0.9f);
    EXPECT_LT(c.b, 0.1f);
    b->depth = 2.f;
    c = Centre();
    EXPECT_GT(c.b, 0.9f);
    EXPECT_LT(c.r, 0.1f);
    // b still has the higher depth, 2 against 1, so red coming back shows that a disabled camera
    // does not count when depths are compared.
    b->SetEnabled(false);
    EXPECT_GT(Centre().r, 0.9f) << "a disabled camera never renders";
    a->gameObject()->SetActive(false);
    w.Tick();
    EXPECT_LT(Capture().Mean(kWidth / 2, kHeight / 2).r, 0.02f) << "no camera: black";
}

TEST_F(RenderPipeline, EmissionKeywordMakesASurfaceGlowInTheDark) {
    MakeCamera();
    RenderSettings::SetAmbientLight(Color::black());
    RenderSettings::SetAmbientEquatorColor(Color::black());
    RenderSettings::SetAmbientGroundColor(Color::black());
    auto lamp = Material::Create("Standard", Color::Hex(0x202020));
    lamp->SetColor("_EmissionColor", Color::red());
    MeshRenderer* card = Card(lamp);
    Color c = Centre();
    EXPECT_LT(c.r, 0.05f) << "unlit by anything and not glowing";
    lamp->EnableKeyword("_EMISSION");
    c = Centre();
    EXPECT_GT(c.r, 0.9f);
    EXPECT_LT(c.g, 0.15f);
    lamp->DisableKeyword("_EMISSION");
    EXPECT_LT(Centre().r, 0.05f);
    card->SetEnabled(false);
    // The glow is switched back on first, so the dark result can only come from the renderer being
    // off.
    lamp->EnableKeyword("_EMISSION");
    EXPECT_LT(Centre().r, 0.05f) << "a disabled renderer draws nothing";
}

TEST_F(RenderPipeline, TextureOffsetShiftsTheMainTexture) {
    MakeCamera();
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->SetPixel(0, 0, Color::red());
    tex->SetPixel(1, 0, Color::blue());
    tex->filterMode = FilterMode::Point;
    tex->mipmaps = false;
    auto m = Material::Create("Unlit/Texture");
    m->SetMainTexture(tex);
    Card(m);
    w.Tick();
    Image img = Capture();
    // The quad's u runs with world +X, which a camera looking along +Z shows to the right.
    const Color left = img.Mean(kWidth / 2 - 40, kHeight / 2), right = img.Mean(kWidth / 2 + 40, kHeight / 2);
    EXPECT_GT(left.r, 0.9f);
    EXPECT_GT(right.b, 0.9f);
    // Half a texture is exactly one of the two texels. Left of centre u moves from just under 0.5
    // to just under 1, which is blue; right of centre it passes 1 and wraps round to the red
    // texel.
    m->SetTextureOffset("_MainTex", {0.5f, 0.f});
    w.Tick();
    img = Capture();
    EXPECT_GT(img.Mean(kWidth / 2 - 40, kHeight / 2).b, 0.9f);
    EXPECT_GT(img.Mean(kWidth / 2 + 40, kHeight / 2).r, 0.9f);
}

TEST_F(RenderPipeline, SunLightsFacesTowardsItAndShadowsFallBehindCasters) {
    // Six up and six back at a pitch of 45 aims at the origin. The line of sight to (-3, 0, 0)
    // crosses the roof's height at (-1.5, 3, -3), in front of the roof, so the shaded spot stays
    // visible.
    MakeCamera(0, {0, 6, -6}, {45, 0, 0});
    auto* sunGo = GameObject::Create("Sun");
    auto* sun = sunGo->AddComponent<Light>();
    sunGo->transform()->SetRotation(Quaternion::Euler(90, 0, 0));  // straight down
    sun->intensity = 1.f;
    sun->color = Color::white();
    RenderSettings::SetAmbientLight(Color::Hex(0x202020));
    RenderSettings::SetAmbientEquatorColor(Color::Hex(0x202020));
    RenderSettings::SetAmbientGroundColor(Color::Hex(0x202020));
    auto grey = Material::Create("Standard", Color::Hex(0xb0b0b0));
    grey->SetFloat("_Glossiness", 0.f);
    auto* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshRenderer>(Mesh::Plane(40, 40), grey);
    auto* roof = GameObject::Create("Roof");
    roof->transform()->SetPosition({-3.f, 3.f, 0.f});
    roof->AddComponent<MeshRenderer>(Mesh::Box({2.f, 0.2f, 2.f}), grey);
    w.Tick();
    Image img = Capture();
    const Camera& cam = *Camera::Rendering();
    // Screen y counts up from the bottom while image rows count down from the top, hence the flip:
    // y 0 becomes the last row. The image is captured by reference, so after the second capture
    // the same helper samples the new frame.
    auto at = [&](Vector3 p) {
        const Vector3 s = cam.WorldToScreenPoint(p);
        return img.Mean(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y), 2);
    };
    const Color lit = at({3.f, 0.f, 0.f});
    const Color shaded = at({-3.f, 0.f, 0.f});
    EXPECT_GT(lit.r, 0.5f);
    EXPECT_LT(shaded.r, lit.r - 0.2f) << "the roof's shadow falls straight below it";
    // Low quality has no shadow map: the ground under the roof is lit like the rest.
    QualitySettings::SetQualityLevel(0);
    w.Tick();
    img = Capture();
    EXPECT_EQ(renderer().lastFrame().sceneWidth, static_cast<int>(kWidth * QualitySettings::resolutionScale() + 0.5f));
    EXPECT_NEAR(at({-3.f, 0.f, 0.f}).r, at({3.f, 0.f, 0.f}).r, 0.05f);
}

TEST_F(RenderPipeline, BlobShadowDarkensTheGroundUnderItsObject) {
    // Looks almost straight down and meets the ground about 0.13 beyond the origin, so the centre
    // pixels lie under the car.
    MakeCamera(0, {0, 8, -0.01f}, {89, 0, 0});
    auto white = Material::Create("Unlit/Color", Color::white());
    GameObject::Create("Ground")->AddComponent<MeshRenderer>(Mesh::Plane(40, 40), white);
    auto* car = GameObject::Create("Car");
    auto* blob = car->AddComponent<BlobShadow>();
    blob->opacity = 0.6f;
    blob->SetEnabled(false);
    EXPECT_GT(Centre().r, 0.9f);
    blob->SetEnabled(true);
    const Color under = Centre();
    EXPECT_GT(Capture().Mean(kWidth / 2 + 250, kHeight / 2).r, 0.9f) << "only under the object";
    EXPECT_LT(under.r, 0.7f);
    EXPECT_GT(under.r, 0.2f) << "soft, not a black hole";
}

TEST_F(RenderPipeline, FogSwallowsFarSurfacesIntoItsColour) {
    MakeCamera();
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogColor(Color::Hex(0x00ff00));
    RenderSettings::SetFogStartDistance(10.f);
    RenderSettings::SetFogEndDistance(50.f);
    MeshRenderer* near = Card(Material::Create("Unlit/Color", Color::red()), {}, 5.f);
    EXPECT_GT(Centre().r, 0.9f) << "before the fog starts";
    // The near card would otherwise hide the far one. At 80 the linear ramp from 10 to 50 has long
    // reached full fog, while at 5 it had not begun.
    near->SetEnabled(false);
    Card(Material::Create("Unlit/Color", Color::red()), {}, 80.f);
    const Color far = Centre();
    EXPECT_GT(far.g, 0.9f);
    EXPECT_LT(far.r, 0.1f);
}

TEST_F(RenderPipeline, SkyRotationTurnsWhatHangsInTheSky) {
    MakeCamera(0, {}, {-20, 0, 0})->clearFlags = CameraClearFlags::Skybox;
    auto sky = Sky::Apply(Sky::DeepSpace());
    w.Tick();
    const Image before = Capture();
    const Color top = before.Mean(kWidth / 2, 10, 6);
    EXPECT_LT(top.r + top.g, 0.5f) << "a dark space sky";
    sky->SetFloat("_Rotation", 40.f);
    w.Tick();
    const Image after = Capture();
    int changed = 0;
    // Steps through the red byte of each pixel. The count must exceed 200 yet stay below a third
    // of the frame, so scattered moving points pass and a sky that changes as a whole does not.
    for (size_t i = 0; i < before.rgba.size(); i += 4)
        if (std::abs(before.rgba[i] - after.rgba[i]) > 40) ++changed;
    EXPECT_GT(changed, 200) << "stars moved";
    EXPECT_LT(changed, kWidth * kHeight / 3) << "the gradient itself stays";
}

TEST_F(RenderPipeline, ParticlesAreDrawnWhereTheyAre) {
    MakeCamera();
    auto* go = GameObject::Create("Sparks");
    go->transform()->SetPosition({0, 0, 6});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.startSpeed = 0.f;
    ps->main.startSize = 3.f;
    ps->main.startLifetime = 100.f;
    ps->shape.shape = ParticleShape::Point;
    // With no automatic spawning, no speed and a lifetime of 100, the three particles from Emit
    // stay at one point and are still alive when the frame is drawn.
    ps->emission.rateOverTime = 0.f;
    ps->look.fadeIn = 0.f;
    ps->look.fadeOut = 0.f;
    ps->Emit(3);
    const Color c = Centre();
    EXPECT_GT(c.r + c.g + c.b, 1.5f) << "additive glow over black";
    EXPECT_LT(Capture().Mean(20, 20).r, 0.05f) << "and nowhere else";
    EXPECT_EQ(renderer().lastFrame().particles, 3);
}

}  // namespace
