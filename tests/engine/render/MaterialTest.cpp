/*
 * Pins down how materials store properties, textures, keywords and a shader, and how mesh
 * renderers share or privately copy them. The material tests write through the setters and read
 * back through the getters, with a version counter showing whether a write changed anything. The
 * renderer tests give one material to two objects and follow which changes reach which holder. A
 * TestWorld is present where the log is read or GameObjects are created.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "support/TestWorld.h"

namespace {

TEST(Material, NewMaterialAnswersForTheCommonProperties) {
    Material m;
    EXPECT_EQ(m.shader()->name(), "Standard");
    EXPECT_EQ(m.GetColor("_Color"), Color::white());
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::black());
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_EQ(m.mainTexture(), nullptr);
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2::one());
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    // Properties it never had read as empty values.
    EXPECT_FALSE(m.HasProperty("_Nope"));
    // A missing colour reads as transparent black and a missing float as zero, so callers need
    // HasProperty to tell an absent value from one that was really set to that.
    EXPECT_EQ(m.GetColor("_Nope"), Color::clear());
    EXPECT_EQ(m.GetFloat("_Nope"), 0.f);
    // Sky materials carry a rotation from the start.
    Material sky(Shader::Find("Skybox/Gradient"));
    EXPECT_TRUE(sky.HasProperty("_Rotation"));
}

TEST(Material, PropertiesKeywordsAndOffsetsReadBackAndBumpTheVersion) {
    Material m;
    uint64_t v = m.version();
    // Compares the version with the last one seen and then moves that baseline, so each call
    // reports only the changes made since the previous call.
    auto bumped = [&] {
        const bool moved = m.version() > v;
        v = m.version();
        return moved;
    };
    m.SetColor("_Color", Color{0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_TRUE(bumped());
    EXPECT_EQ(m.color(), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    m.SetFloat("_Rotation", 42.5f);
    EXPECT_EQ(m.GetFloat("_Rotation"), 42.5f);
    m.SetTextureOffset("_MainTex", {0.f, 0.35f});
    // Covers the float write as well as the offset write, since the baseline has not moved between
    // them.
    EXPECT_TRUE(bumped());
    EXPECT_EQ(m.mainTextureOffset(), (Vector2{0.f, 0.35f}));
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(bumped());
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    m.EnableKeyword("_EMISSION");
    EXPECT_FALSE(bumped()) << "enabling twice changes nothing";
    EXPECT_EQ(m.shaderKeywords(), std::vector<std::string>{"_EMISSION"});
    m.DisableKeyword("_EMISSION");
    EXPECT_TRUE(bumped());
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    m.DisableKeyword("_EMISSION");
    // Disabling a keyword that is already off leaves the version alone, just as enabling one twice
    // does.
    EXPECT_FALSE(bumped());
}

TEST(Material, CopyPropertiesTakesEverythingButTheShader) {
    auto tex = Texture2D::Checker(8, 2, Color::white(), Color::black());
    Material galaxy(Shader::Find("Unlit/Texture"));
    galaxy.SetColor("_Color", Color::red());
    galaxy.SetColor("_EmissionColor", Color::blue());
    galaxy.SetFloat("_Glossiness", 0.9f);
    galaxy.SetMainTexture(tex);
    galaxy.SetTextureOffset("_MainTex", {0.25f, 0.5f});
    galaxy.EnableKeyword("_EMISSION");

    Material track;  // Standard
    // Set before the copy so the test can tell replacing the keyword set from merging into it.
    track.EnableKeyword("_OLD");
    track.CopyPropertiesFromMaterial(galaxy);
    EXPECT_EQ(track.shader()->name(), "Standard");
    EXPECT_EQ(track.color(), Color::red());
    EXPECT_EQ(track.GetColor("_EmissionColor"), Color::blue());
    EXPECT_EQ(track.GetFloat("_Glossiness"), 0.9f);
    // Compares the handles: both materials now refer to the same texture object, while the colours
    // and floats are separate values.
    EXPECT_EQ(track.mainTexture(), tex);
    EXPECT_EQ(track.mainTextureOffset(), (Vector2{0.25f, 0.5f}));
    EXPECT_TRUE(track.IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(track.IsKeywordEnabled("_OLD")) << "keywords are replaced, not merged";
    // A copy, not a link.
    galaxy.SetColor("_Color", Color::green());
    EXPECT_EQ(track.color(), Color::red());
}

TEST(Material, ShadersAreFoundByNameAndUnknownNamesKeepTheSurfaceVisible) {
    for (const std::string& name : Shader::Names()) EXPECT_NE(Shader::Find(name), nullptr) << name;
    EXPECT_EQ(Shader::Find("No/Such Shader"), nullptr);
    TestWorld w;
    Material m(Shader::Find("Unlit/Color"));
    // Find returns null for the unknown name, and SetShader answers null by logging and keeping
    // the current shader, so the material stays drawable.
    m.SetShader(Shader::Find("No/Such Shader"));
    EXPECT_EQ(m.shader()->name(), "Unlit/Color");
    EXPECT_TRUE(w.log().Contains("null shader ignored"));
    // Creating a material from an unknown name has no earlier shader to keep, so it falls back to
    // Standard and logs the missing name.
    auto fallback = Material::Create("No/Such Shader", Color::red());
    EXPECT_EQ(fallback->shader()->name(), "Standard");
    EXPECT_TRUE(w.log().Contains("Shader not found: No/Such Shader"));
    EXPECT_EQ(Shader::Find("Particles/Additive")->blend(), BlendMode::Additive);
    EXPECT_GE(Shader::Find("Transparent/Diffuse")->renderQueue(), 3000);
}

TEST(MeshRenderer, OwnMaterialIsACopyMadeOnceAndSharedOneStaysShared) {
    TestWorld w;
    auto shared = Material::Create("Standard", Color::white());
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>(Mesh::Box(), shared);
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>(Mesh::Box(), shared);
    // The first material() call gives this renderer its private copy, and later calls return that
    // same one. Code that only wants to look at the common material should use sharedMaterial(),
    // which makes no copy.
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own) << "made once";
    own->SetTextureOffset("_MainTex", {0, 0.5f});
    EXPECT_EQ(shared->mainTextureOffset(), Vector2::zero());
    EXPECT_EQ(b->sharedMaterial(), shared);
    shared->SetColor(Color::red());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red());
    // The copy took white when it was made, so turning the shared material red afterwards reaches
    // B but not A's own material.
    EXPECT_EQ(own->color(), Color::white());
    // A new shared material replaces the private copy.
    a->SetSharedMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);
}

TEST(MeshRenderer, WorldBoundsFollowTheTransform) {
    TestWorld w;
    auto* go = GameObject::Create("Box");
    auto* r = go->AddComponent<MeshRenderer>(Mesh::Box({2, 1, 4}), Material::Create());
    go->transform()->SetPosition({10, 0, 0});
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    // Extents are half sizes. The 2 by 1 by 4 box has extents (1, 0.5, 2), and a 90 degree yaw
    // swaps X and Z, giving 2 along X and 1 along Z around the moved centre.
    const Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 10.f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 2.f, 1e-4f);  // the 4 m length now lies along X
    EXPECT_NEAR(b.extents.z, 1.f, 1e-4f);
}

}  // namespace
