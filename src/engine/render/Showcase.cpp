/*
 * Builds a fixed demo scene in code: sun and sky, camera, road and ramp, a car and its driver,
 * scenery, particles, then the UI. Small helpers create an object with its mesh and material, or a
 * UI node with its RectTransform, and Build places them by literal numbers. Those numbers depend
 * on each other: the road's top at y 0.06 carries the dashes, the car and the driver, and the
 * rails follow the ramp's slope. Moving one piece therefore means moving its neighbours. Build
 * collects pointers to the key objects on the way and returns them.
 */
#include "engine/render/Showcase.h"

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Models.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sky.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace {
// Position and rotation are local to the parent; without one they are world values. Angles are in
// degrees. Build places meshes by their centre, so a box 1.2 high stands on the ground at y 0.6.
GameObject* Prop(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vector3 pos,
                 Vector3 euler = {}, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalRotation(Quaternion::Euler(euler));
    go->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return go;
}

std::shared_ptr<Material> Lit(unsigned hex, float gloss = 0.15f) {
    auto m = Material::Create("Standard", Color::Hex(hex));
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// Build later fetches the RectTransform with GetComponent and lays the node out through it, so
// each node made here must have one.
GameObject* UiNode(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>();
    return go;
}
}  // namespace

// The result holds plain pointers and owns nothing: they are good only as long as the scene's
// objects live.
ShowcaseScene Showcase::Build() {
    // Stays open until Build returns. It must come before the first Create for the whole scene to
    // wake together.
    BuildScope build;
    ShowcaseScene s;
    // Has to run before Sky::Apply, which writes sky, fog and ambient light into the same
    // settings; a later reset would undo them.
    RenderSettings::Reset();

    // The light exists before the sky is applied because Apply sets its colour, intensity and
    // rotation.
    GameObject* sunGo = GameObject::Create("Sun");
    s.sun = sunGo->AddComponent<Light>();
    Sky::Apply(Sky::ClearDay(), s.sun);

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    s.camera = camGo->AddComponent<Camera>();
    s.camera->fieldOfView = 50.f;
    camGo->transform()->SetPosition({6.8f, 2.7f, 10.5f});
    // Comes after SetPosition, since the direction to the target depends on where the camera
    // stands.
    camGo->transform()->LookAt(Vector3{-1.6f, 1.3f, -3.f});

    // Ground: grass with a faint checker so distance reads, and a road across it.
    auto grassTex = Texture2D::Checker(64, 2, Color::Hex(0xffffff), Color::Hex(0xeef5ea));
    // The checker is white and near white because the texture multiplies this colour: white
    // squares keep kGroundColor, the others lose a few percent.
    auto grass = Lit(kGroundColor, 0.02f);
    grass->SetMainTexture(grassTex);
    grass->SetTextureScale("_MainTex", {0.125f, 0.125f});
    s.ground = Prop("Ground", Mesh::Plane(600.f, 600.f, 1), grass, {0, 0, 0});
    // Nothing lies below the ground to receive its shadow.
    s.ground->GetComponent<MeshRenderer>()->castShadows = false;

    // White leaves the noise texture's own grey unchanged.
    auto asphalt = Lit(0xffffff, 0.08f);
    asphalt->SetMainTexture(Texture2D::Noise(128, Color::Hex(0x4a4f57), 0.035f));
    asphalt->SetTextureScale("_MainTex", {0.25f, 0.25f});
    GameObject* road = Prop("Road", Mesh::Box({9.f, 0.06f, 220.f}), asphalt, {-1.f, 0.03f, 0.f});
    road->GetComponent<MeshRenderer>()->castShadows = false;
    auto paint = Material::Create("Standard", Color::Hex(0xf5f5f0));
    // 25 dashes from z -60 to 60, one every 5 units, each 2.2 long with a gap of 2.8. Being 0.02
    // high and centred at y 0.07, they rest on the road's top at 0.06.
    for (int i = -12; i <= 12; ++i)
        Prop("Dash", Mesh::Box({0.25f, 0.02f, 2.2f}), paint, {-1.f, 0.07f, static_cast<float>(i) * 5.f})
            ->GetComponent<MeshRenderer>()
            ->castShadows = false;
    // The road is 9 wide around x -1, so it ends at -5.5 and 3.5. The kerbs straddle those edges
    // and leave no gap.
    Prop("KerbL", Mesh::Box({0.35f, 0.14f, 220.f}), Lit(0xe8e8e8), {-5.6f, 0.07f, 0});
    Prop("KerbR", Mesh::Box({0.35f, 0.14f, 220.f}), Lit(0xe8e8e8), {3.6f, 0.07f, 0});

    // The stunt ramp: hazard stripes up the slope, a blue steel frame beside it.
    auto rampMat = Lit(0xffffff, 0.2f);
    rampMat->SetMainTexture(Texture2D::Stripes(64, 2, Color::Hex(0xffc400), Color::Hex(0x23262b)));
    rampMat->SetTextureScale("_MainTex", {0.5f, 0.5f});
    // Turned to rise away from the camera, so the striped slope faces the view.
    s.ramp = Prop("Ramp", Mesh::Wedge({5.f, 2.2f, 9.f}), rampMat, {-1.f, 1.1f, -11.f}, {0, 180, 0});
    auto steel = Lit(0x2d6cdf, 0.5f);
    // The tilt matches the slope: atan(2.2 / 9) is about 13.7 degrees. The ramp spans x -3.5 to
    // 1.5, so rails 0.2 wide centred at -3.6 and 1.6 touch its sides. Resizing the ramp means
    // recomputing both.
    Prop("RampRailL", Mesh::Box({0.2f, 0.35f, 9.4f}), steel, {-3.6f, 1.3f, -11.f}, {13.7f, 0, 0});
    Prop("RampRailR", Mesh::Box({0.2f, 0.35f, 9.4f}), steel, {1.6f, 1.3f, -11.f}, {13.7f, 0, 0});
    // As high as the ramp's lip, 2.2. The ramp ends at z -15.5 and this block begins at -28, a gap
    // of 12.5 to jump.
    Prop("Landing", Mesh::Box({6.f, 2.2f, 8.f}), Lit(0x8d99ae), {-1.f, 1.1f, -32.f});

    // The car, angled towards the camera, and its driver standing by.
    CarColors colors;
    colors.body = Color::Hex(kCarBody);
    s.car = Models::Car(colors);
    s.car->transform()->SetPosition({-0.6f, 0.06f, 1.8f});
    s.car->transform()->SetRotation(Quaternion::Euler(0, 12.f, 0));
    GameObject* driver = Models::Character();
    driver->transform()->SetPosition({-4.4f, 0.06f, 3.6f});
    driver->transform()->SetRotation(Quaternion::Euler(0, 35.f, 0));

    // Props: traffic cones, crates, barrels, a checkpoint arch and a few trees.
    auto cone = Lit(0xff6d00, 0.25f);
    auto white = Lit(0xf0f0f0);
    for (int i = 0; i < 5; ++i) {
        const Vector3 p{3.1f, 0.f, -2.f - static_cast<float>(i) * 3.f};
        Prop("Cone", Mesh::Cone(0.28f, 0.75f, 10), cone, p + Vector3{0, 0.4f, 0});
        Prop("ConeBase", Mesh::Box({0.6f, 0.06f, 0.6f}), white, p + Vector3{0, 0.03f, 0});
    }
    auto crate = Lit(0xc98a4b, 0.1f);
    Prop("Crate", Mesh::Box({1.2f, 1.2f, 1.2f}), crate, {7.5f, 0.6f, -6.f}, {0, 15, 0});
    Prop("Crate", Mesh::Box({1.2f, 1.2f, 1.2f}), crate, {8.8f, 0.6f, -5.2f}, {0, -10, 0});
    // Rests on the two crates below: their tops are at 1.2, plus half its own height gives 1.8.
    Prop("Crate", Mesh::Box({1.2f, 1.2f, 1.2f}), crate, {8.1f, 1.8f, -5.7f}, {0, 35, 0});
    auto barrel = Lit(0x1e88e5, 0.45f);
    Prop("Barrel", Mesh::Cylinder(0.45f, 1.1f, 14), barrel, {-7.5f, 0.55f, -2.f});
    Prop("Barrel", Mesh::Cylinder(0.45f, 1.1f, 14), Lit(0xe53935, 0.45f), {-8.5f, 0.55f, -1.2f});

    auto archMat = Lit(0x7b2ff7, 0.4f);
    auto glow = Material::Create("Standard", Color::Hex(0x00e5ff));
    glow->SetColor("_EmissionColor", Color::Hex(0x00b8d4));
    glow->EnableKeyword("_EMISSION");
    Prop("ArchL", Mesh::Box({0.6f, 5.f, 0.6f}), archMat, {-6.4f, 2.5f, -24.f});
    Prop("ArchR", Mesh::Box({0.6f, 5.f, 0.6f}), archMat, {4.4f, 2.5f, -24.f});
    // Spans x -6.7 to 4.7, the outer faces of the two pillars, and starts at y 4.95, slightly
    // below their tops at 5, so the joint is closed.
    Prop("ArchTop", Mesh::Box({11.4f, 0.9f, 0.6f}), archMat, {-1.f, 5.4f, -24.f});
    // Slightly deeper than the arch bar (0.65 against 0.6), so it stands out 0.025 at the front
    // and back instead of being hidden inside.
    Prop("ArchGlow", Mesh::Box({10.f, 0.25f, 0.65f}), glow, {-1.f, 5.1f, -24.f});

    auto trunk = Lit(0x7a5230);
    auto leaves = Lit(0x2e9e4f, 0.05f);
    auto leavesDark = Lit(0x23803f, 0.05f);
    const Vector3 trees[] = {{-14, 0, -8}, {-18, 0, -20}, {12, 0, -16}, {16, 0, -30}, {-11, 0, -36}, {20, 0, -6},
                             {-24, 0, -4}, {9, 0, -44}, {-20, 0, -52}, {26, 0, -22}};
    int n = 0;
    for (const Vector3& p : trees) {
        // Cycles through three sizes: 1, 1.35 and 1.7.
        const float h = 1.f + static_cast<float>(n % 3) * 0.35f;
        Prop("Trunk", Mesh::Cylinder(0.25f, 2.f * h, 7), trunk, p + Vector3{0, h, 0});
        // The cone is 3.6h high and centred at 3.5h, so it begins at 1.7h and covers the top of
        // the trunk, which ends at 2h. With h = 1 the leaves reach from 1.7 to 5.3.
        Prop("Leaves", Mesh::Cone(1.6f * h, 3.6f * h, 8), (n % 2) ? leaves : leavesDark, p + Vector3{0, 2.f * h + 1.5f * h, 0});
        ++n;
    }

    // A jet on the ramp frame and confetti over the landing, so particles show.
    GameObject* jet = GameObject::Create("RampJet");
    // Just above the high end of the right rail: its centre line ends near y 2.41 (1.3 + 4.7 × sin
    // 13.7°), and half its thickness brings the top to about 2.58.
    jet->transform()->SetPosition({1.6f, 2.6f, -15.4f});
    jet->transform()->SetRotation(Quaternion::Euler(90.f, 0, 0));  // the flame leaves along local -Z: up
    jet->AddComponent<ParticleSystem>(ParticlePreset::Jet);
    GameObject* confetti = GameObject::Create("Confetti");
    // Same x and z as the arch's top bar, near its upper edge at y 5.85.
    confetti->transform()->SetPosition({-1.f, 5.8f, -24.f});
    auto* party = confetti->AddComponent<ParticleSystem>(ParticlePreset::Confetti);
    party->main.loop = true;
    party->main.duration = 1.5f;

    // UI: a title, a button and a half-filled bar.
    GameObject* canvasGo = UiNode("Canvas", nullptr);
    canvasGo->AddComponent<Canvas>();
    GameObject* title = UiNode("Title", canvasGo->transform());
    auto* titleText = title->AddComponent<Text>();
    titleText->text = "STUNTYARD";
    titleText->fontSize = 84;
    titleText->fontStyle = FontStyle::Bold;
    titleText->color = Color::white();
    titleText->shadowColor = Color{0, 0, 0, 0.45f};
    titleText->shadowOffset = {4.f, -4.f};
    titleText->alignment = TextAnchor::UpperLeft;
    // The first pair picks the screen corner, here the top left, and the offset points inward from
    // it, hence the negative y. The button at {1, 0} has a negative x for the same reason.
    title->GetComponent<RectTransform>()->Place({0, 1}, {60, -40}, {900, 120});
    s.label = title->GetComponent<RectTransform>();

    GameObject* buttonGo = UiNode("PlayButton", canvasGo->transform());
    auto* buttonImage = buttonGo->AddComponent<Image>();
    buttonImage->SetSprite(Sprites::RoundedRect(28));
    buttonImage->color = Color::Hex(kButtonColor);
    s.button = buttonGo->AddComponent<Button>();
    s.button->targetGraphic = buttonImage;
    buttonGo->GetComponent<RectTransform>()->Place({1, 0}, {-60, 60}, {360, 130});
    GameObject* buttonLabel = UiNode("Label", buttonGo->transform());
    auto* playText = buttonLabel->AddComponent<Text>();
    playText->text = "PLAY";
    playText->fontSize = 64;
    playText->fontStyle = FontStyle::Bold;
    playText->alignment = TextAnchor::MiddleCenter;
    playText->color = Color::white();
    // Fills the button's rectangle, so the centred text follows when the button is resized.
    buttonLabel->GetComponent<RectTransform>()->Stretch();

    GameObject* bar = UiNode("Bar", canvasGo->transform());
    auto* barImage = bar->AddComponent<Image>();
    barImage->SetSprite(Sprites::RoundedRect(18));
    barImage->color = Color::Hex(kBarBack);
    bar->GetComponent<RectTransform>()->Place({0, 0}, {60, 80}, {640, 56});
    GameObject* fillGo = UiNode("Fill", bar->transform());
    s.fill = fillGo->AddComponent<Image>();
    // Filled mode makes fillAmount count: at 0.5 from the left, the left half shows kFillColor and
    // the right half leaves the kBarBack of the bar visible.
    s.fill->type = ImageType::Filled;
    s.fill->fillMethod = FillMethod::Horizontal;
    s.fill->fillOrigin = FillOrigin::Left;
    s.fill->fillAmount = 0.5f;
    s.fill->color = Color::Hex(kFillColor);
    // The inset of 8 leaves a rim of the bar around the fill: 640 by 56 becomes 624 by 40, of
    // which half the width, 312, is drawn.
    fillGo->GetComponent<RectTransform>()->Stretch(8.f);
    return s;
}
