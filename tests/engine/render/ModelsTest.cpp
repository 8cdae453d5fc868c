/*
 * Tests the ready-made car and character models, the sky setup and the blob shadow through the
 * scene objects they produce. The model tests look up parts by their transform path, since game
 * code finds wheels and limbs by those names, and then check that the renderers below the root can
 * draw. The sky test works on global RenderSettings and so resets them before and after. The
 * shadow test needs no drawing: it reads the computed corners directly.
 */
#include <gtest/gtest.h>

#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Models.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Light.h"
#include "engine/render/Sky.h"
#include "support/TestWorld.h"

namespace {

// The list must not be empty, or a model without renderers would pass by looping zero times. The
// ASSERT returns from this helper only, so the calling test carries on after it fails.
void ExpectEveryRendererDrawable(GameObject* root) {
    auto renderers = root->GetComponentsInChildren<MeshRenderer>();
    ASSERT_FALSE(renderers.empty());
    for (MeshRenderer* r : renderers) {
        EXPECT_TRUE(r->mesh() && r->mesh()->triangleCount() > 0) << r->name();
        EXPECT_TRUE(r->sharedMaterial() != nullptr) << r->name();
        EXPECT_TRUE(r->isActiveAndEnabled()) << r->name();
    }
}

TEST(Models, CarHasNamedUnrotatedWheelsLightsAndAShadow) {
    TestWorld w;
    CarColors colors;
    colors.body = Color::Hex(0x123456);
    GameObject* car = Models::Car(colors);
    Transform* t = car->transform();
    for (const char* wheel : {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"}) {
        Transform* wt = t->Find(wheel);
        // Stops the test here, because the lines below dereference the transform.
        ASSERT_NE(wt, nullptr) << wheel;
        EXPECT_EQ(wt->localRotation(), Quaternion::identity()) << "whoever drives the wheel owns its rotation";
        EXPECT_NEAR(wt->localPosition().y, 0.38f, 1e-4f) << "the tyre touches the ground";
        EXPECT_NE(wt->GetComponentInChildren<MeshRenderer>(), nullptr);
    }
    EXPECT_LT(t->Find("Wheel_FL")->localPosition().x, 0.f);
    EXPECT_GT(t->Find("Wheel_FL")->localPosition().z, 0.f) << "front wheels towards +Z, the nose";
    auto* brake = t->Find("BrakeLights")->GetComponent<MeshRenderer>();
    ASSERT_NE(brake, nullptr);
    EXPECT_FALSE(brake->sharedMaterial()->IsKeywordEnabled("_EMISSION")) << "glows only while braking";
    EXPECT_NE(t->Find("Shadow")->GetComponent<BlobShadow>(), nullptr);
    EXPECT_EQ(t->Find("Body")->GetComponent<MeshRenderer>()->sharedMaterial()->color(), colors.body);
    ExpectEveryRendererDrawable(car);
    // About a car's size: 4 to 5 m long, under 1.6 m tall.
    Bounds all{car->transform()->position(), {}};
    // Merging the two opposite corners of each axis-aligned box is enough to enclose the whole
    // box. The merged bounds start at the car's pivot, so they contain that point even if no part
    // touches it.
    for (MeshRenderer* r : car->GetComponentsInChildren<MeshRenderer>()) {
        all.Encapsulate(r->bounds().min());
        all.Encapsulate(r->bounds().max());
    }
    EXPECT_GT(all.size().z, 4.f);
    EXPECT_LT(all.size().z, 5.f);
    EXPECT_LT(all.size().y, 1.6f);
    // With the pivot at ground level, this fails if any part, tyres included, reaches below the
    // ground.
    EXPECT_NEAR(all.min().y, 0.f, 1e-3f);
}

TEST(Models, CharacterHasJointedLimbsAndStandsOnItsPivot) {
    TestWorld w;
    GameObject* person = Models::Character();
    Transform* t = person->transform();
    // A slash walks down the hierarchy: arms and head hang from the torso and follow it, while the
    // legs hang from the root.
    for (const char* part : {"Hips", "Torso", "LegL", "LegR", "Torso/ArmL", "Torso/ArmR", "Torso/Head"})
        EXPECT_NE(t->Find(part), nullptr) << part;
    ExpectEveryRendererDrawable(person);
    // Swinging a leg about X moves its foot forward, so limbs pivot at the joint.
    Transform* leg = t->Find("LegL");
    const Vector3 footBefore = leg->Find("Shoe")->position();
    leg->SetLocalRotation(Quaternion::Euler(-30, 0, 0));
    const Vector3 footAfter = leg->Find("Shoe")->position();
    // Turning by -30 degrees about X carries a point hanging below the joint towards +Z by sin 30
    // = 0.5 of its distance, so one 0.8 m down moves about 0.4 m. A leg pivoting at its middle
    // would move the foot far less.
    EXPECT_GT(footAfter.z - footBefore.z, 0.3f);
    EXPECT_NEAR(leg->position().y, 0.92f, 1e-4f);
}

TEST(Sky, ApplyInstallsTheSkyFogAmbientAndSun) {
    TestWorld w;
    RenderSettings::Reset();
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    const SkyLook look = Sky::DeepSpace();
    auto material = Sky::Apply(look, sun);
    EXPECT_EQ(RenderSettings::skybox(), material);
    EXPECT_TRUE(material->shader()->isSkybox());
    EXPECT_EQ(material->GetFloat("_Rotation"), 0.f);
    material->SetFloat("_Rotation", 12.5f);
    // Apply returns the installed material itself, not a copy, so a caller can turn the sky by
    // keeping the handle and writing its rotation.
    EXPECT_EQ(RenderSettings::skybox()->GetFloat("_Rotation"), 12.5f);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogColor(), look.fogColor);
    EXPECT_EQ(RenderSettings::ambientSkyColor(), look.ambientSky);
    EXPECT_EQ(sun->color, look.lightColor);
    EXPECT_EQ(Light::Main(), sun);
    EXPECT_LT(sun->direction().y, 0.f) << "the sun shines downwards";
    RenderSettings::Reset();
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

TEST(BlobShadow, LiesFlatUnderItsObjectAndTurnsWithItsHeadingOnly) {
    TestWorld w;
    auto* go = GameObject::Create("Car");
    auto* blob = go->AddComponent<BlobShadow>();
    blob->size = {2.f, 4.f};
    go->transform()->SetPosition({3, 1, 5});
    go->transform()->SetRotation(Quaternion::Euler(25, 90, 10));  // pitched and rolled in a jump
    Vector3 c[4];
    blob->GetCorners(c);
    // Pitch and roll are ignored: all four corners share the object's height plus the offset,
    // despite the 25 and 10 degree tilts.
    for (const Vector3& p : c) EXPECT_NEAR(p.y, 1.f + blob->heightOffset, 1e-4f);
    // Heading 90°: the 4 m length lies along X.
    EXPECT_NEAR(std::fabs(c[3].x - c[0].x), 4.f, 1e-3f);
    // Corners 0 and 1 span the width, size.x, and corners 0 and 3 the length, size.y. Code that
    // builds a quad from them relies on this order.
    EXPECT_NEAR(std::fabs(c[1].z - c[0].z), 2.f, 1e-3f);
    const Vector3 centre = (c[0] + c[1] + c[2] + c[3]) / 4.f;
    EXPECT_NEAR(centre.x, 3.f, 1e-4f);
    EXPECT_NEAR(centre.z, 5.f, 1e-4f);
}

}  // namespace
