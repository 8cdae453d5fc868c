/*
 * Assembles a car and a person from primitive meshes, as trees of named objects under one root
 * whose origin lies at ground level. Small helpers create a posed node, a node with a renderer,
 * and a painted material; the two builders then place parts by offsets from their parent.
 * Materials are made once per model and shared by its parts, so a change to a shared one shows on
 * each part that uses it. Moving parts hang from empty pivot nodes, which keeps the fixed pose of
 * a mesh apart from the motion applied to its pivot.
 */
#include "engine/render/Models.h"

#include <memory>

#include "engine/render/BlobShadow.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Engine.h"

namespace {
// Position and rotation are relative to `parent`, and the Euler angles are in degrees.
GameObject* Node(const std::string& name, Transform* parent, Vector3 pos, Vector3 euler = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalRotation(Quaternion::Euler(euler));
    return go;
}

GameObject* Part(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> material, Vector3 pos, Vector3 euler = {}) {
    GameObject* go = Node(name, parent, pos, euler);
    go->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return go;
}

std::shared_ptr<Material> Paint(Color c, float gloss, std::string name) {
    auto m = Material::Create("Standard", c, std::move(name));
    m->SetFloat("_Glossiness", gloss);
    return m;
}
}  // namespace

GameObject* Models::Car(const CarColors& colors, Transform* parent, std::string name) {
    BuildScope build;  // the whole tree exists before any part wakes
    GameObject* root = GameObject::Create(std::move(name), parent);
    Transform* t = root->transform();
    // One body paint serves Body, Nose, Tail and Roof. Calling material() on one of those
    // renderers gives it a private copy, which then no longer follows the other three.
    auto body = Paint(colors.body, 0.65f, "CarBody");
    auto accent = Paint(colors.accent, 0.5f, "CarAccent");
    auto glass = Paint(colors.glass, 0.9f, "CarGlass");
    auto trim = Paint(colors.trim, 0.2f, "CarTrim");
    auto tyre = Paint(colors.tyre, 0.05f, "CarTyre");
    auto rim = Paint(colors.rim, 0.7f, "CarRim");
    auto headlight = Paint(Color::Hex(0xfff8e0), 0.8f, "CarHeadlight");
    headlight->SetColor("_EmissionColor", Color::Hex(0xfff1c4));
    headlight->EnableKeyword("_EMISSION");
    auto brake = Paint(Color::Hex(0x8a0f12), 0.6f, "CarBrakeLight");
    // The glow colour is stored ahead of time, but unlike the headlight this material does not get
    // its keyword enabled here.
    brake->SetColor("_EmissionColor", Color::Hex(0xff2a2a));

    // Chassis: a long low slab with a sloped nose and a tapered tail.
    GameObject* bodyGo = Part("Body", t, Mesh::Box({1.9f, 0.5f, 3.3f}), body, {0, 0.62f, -0.15f});
    // Offsets from here to the rear bumper are from the centre of Body, not the root. A wedge has
    // its tall face at +Z, so the nose is turned 180° to put that face against the slab: 1.65
    // (half the slab) + 0.375 (half the nose) = 2.025, placed at 2.02 for a slight overlap.
    Part("Nose", bodyGo->transform(), Mesh::Wedge({1.9f, 0.5f, 0.75f}), body, {0, 0, 2.02f}, {0, 180, 0});
    // Needs no turn, since the wedge's tall face already points forward at the slab; its centre is
    // 1.65 + 0.175 = 1.825 back, again pulled in by 5 mm.
    Part("Tail", bodyGo->transform(), Mesh::Wedge({1.9f, 0.5f, 0.35f}), body, {0, 0, -1.82f});
    Part("Stripe", bodyGo->transform(), Mesh::Box({0.38f, 0.02f, 3.2f}), accent, {0, 0.26f, 0.05f});
    Part("SillL", bodyGo->transform(), Mesh::Box({0.05f, 0.16f, 2.2f}), trim, {-0.96f, -0.18f, 0});
    Part("SillR", bodyGo->transform(), Mesh::Box({0.05f, 0.16f, 2.2f}), trim, {0.96f, -0.18f, 0});
    Part("BumperFront", bodyGo->transform(), Mesh::Box({1.96f, 0.2f, 0.18f}), trim, {0, -0.2f, 2.35f});
    Part("BumperRear", bodyGo->transform(), Mesh::Box({1.96f, 0.22f, 0.18f}), trim, {0, -0.18f, -2.05f});

    // Cabin: glass house with a painted roof, raked screens front and back.
    GameObject* cabin = Part("Cabin", t, Mesh::Box({1.62f, 0.46f, 1.45f}), glass, {0, 1.1f, -0.35f});
    Part("Roof", cabin->transform(), Mesh::Box({1.5f, 0.08f, 1.3f}), body, {0, 0.26f, 0});
    // Same turn as the nose: the tall face meets the cabin box at 0.725, and half the wedge's
    // depth, 0.375, gives the offset of 1.1.
    Part("Windscreen", cabin->transform(), Mesh::Wedge({1.62f, 0.46f, 0.75f}), glass, {0, 0, 1.1f}, {0, 180, 0});
    Part("RearScreen", cabin->transform(), Mesh::Wedge({1.62f, 0.46f, 0.5f}), glass, {0, 0, -0.97f});

    // Rear wing on two posts.
    Part("WingPostL", t, Mesh::Box({0.08f, 0.3f, 0.12f}), trim, {-0.6f, 1.0f, -1.9f});
    Part("WingPostR", t, Mesh::Box({0.08f, 0.3f, 0.12f}), trim, {0.6f, 1.0f, -1.9f});
    // The posts end at 1.0 + 0.15 = 1.15 and the untilted wing's underside is at 1.14, so it sinks
    // 1 cm into them and leaves no gap.
    Part("Wing", t, Mesh::Box({1.8f, 0.06f, 0.4f}), accent, {0, 1.17f, -1.95f}, {-6, 0, 0});

    // Lights.
    GameObject* heads = Node("Headlights", t, {0, 0.68f, 2.4f});
    Part("HeadlightL", heads->transform(), Mesh::Box({0.42f, 0.12f, 0.06f}), headlight, {-0.62f, 0, 0});
    Part("HeadlightR", heads->transform(), Mesh::Box({0.42f, 0.12f, 0.06f}), headlight, {0.62f, 0, 0});
    GameObject* brakes = Node("BrakeLights", t, {0, 0.74f, -2.0f});
    // The renderer sits on the named node itself, so code that finds "BrakeLights" reaches its
    // material without searching children.
    brakes->AddComponent<MeshRenderer>(Mesh::Box({1.7f, 0.1f, 0.05f}), brake);

    // Wheels: the wheel object carries no rotation of its own, so whoever drives it
    // can spin it about X and steer it about Y; the tyre lies on its side beneath it.
    const float wr = 0.38f;
    struct WheelSpot {
        const char* name;
        float x, z;
    };
    for (const WheelSpot& w : {WheelSpot{"Wheel_FL", -0.86f, 1.38f}, WheelSpot{"Wheel_FR", 0.86f, 1.38f},
                               WheelSpot{"Wheel_RL", -0.86f, -1.3f}, WheelSpot{"Wheel_RR", 0.86f, -1.3f}}) {
        // The hub is one tyre radius above the root, so the tyre just touches the ground at y = 0.
        // Changing `wr` keeps that true.
        GameObject* wheel = Node(w.name, t, {w.x, wr, w.z});
        // Cylinders stand along Y; rolling this one 90° about Z lays its axis along X, the axle.
        Part("Tyre", wheel->transform(), Mesh::Cylinder(wr, 0.3f, 14), tyre, {}, {0, 0, 90});
        const float side = w.x < 0 ? -1.f : 1.f;
        // Centred on the tyre's outer face, half its width (0.15) from the hub, so half of the
        // 0.04 thickness shows; `side` picks the face away from the car.
        Part("Rim", wheel->transform(), Mesh::Cylinder(wr * 0.6f, 0.04f, 10), rim, {side * 0.15f, 0, 0}, {0, 0, 90});
    }

    GameObject* shadow = Node("Shadow", t, {0, 0.0f, 0.05f});
    auto* blob = shadow->AddComponent<BlobShadow>();
    blob->size = {2.5f, 5.0f};
    blob->opacity = 0.5f;
    return root;
}

GameObject* Models::Character(const CharacterColors& colors, Transform* parent, std::string name) {
    // Lives until the return, so the blob shadow's size and opacity are set before any part wakes.
    BuildScope build;
    GameObject* root = GameObject::Create(std::move(name), parent);
    Transform* t = root->transform();
    auto skin = Paint(colors.skin, 0.2f, "Skin");
    auto shirt = Paint(colors.shirt, 0.15f, "Shirt");
    auto pants = Paint(colors.pants, 0.1f, "Pants");
    auto shoes = Paint(colors.shoes, 0.3f, "Shoes");
    auto hair = Paint(colors.hair, 0.25f, "Hair");

    GameObject* hips = Part("Hips", t, Mesh::Box({0.36f, 0.2f, 0.22f}), pants, {0, 0.95f, 0});
    for (float side : {-1.f, 1.f}) {
        GameObject* leg = Node(side < 0 ? "LegL" : "LegR", t, {side * 0.1f, 0.92f, 0});
        // The capsule is lowered by half its 0.86 height, so its top is at the hip pivot and a
        // turn of the leg node swings it from there.
        Part("Thigh", leg->transform(), Mesh::Capsule(0.08f, 0.86f, 8), pants, {0, -0.43f, 0});
        // The sole is at 0.92 - 0.875 - 0.045 = 0, exactly on the ground; a change to leg or shoe
        // height must keep this sum.
        Part("Shoe", leg->transform(), Mesh::Box({0.13f, 0.09f, 0.26f}), shoes, {0, -0.875f, 0.05f});
    }
    GameObject* torso = Node("Torso", t, {0, 1.03f, 0});
    Part("Chest", torso->transform(), Mesh::Box({0.42f, 0.5f, 0.24f}), shirt, {0, 0.25f, 0});
    Part("Neck", torso->transform(), Mesh::Cylinder(0.05f, 0.1f, 8), skin, {0, 0.54f, 0});
    for (float side : {-1.f, 1.f}) {
        // Arms and head are children of the torso, so leaning it carries them along, while the
        // legs hang from the root and stay put.
        GameObject* arm = Node(side < 0 ? "ArmL" : "ArmR", torso->transform(), {side * 0.27f, 0.46f, 0});
        Part("Sleeve", arm->transform(), Mesh::Capsule(0.065f, 0.6f, 8), shirt, {0, -0.28f, 0});
        Part("Hand", arm->transform(), Mesh::Sphere(0.06f, 8, 6), skin, {0, -0.6f, 0});
    }
    GameObject* head = Node("Head", torso->transform(), {0, 0.6f, 0});
    Part("Face", head->transform(), Mesh::Sphere(0.13f, 12, 8), skin, {0, 0.13f, 0});
    GameObject* hairGo = Part("HairCap", head->transform(), Mesh::Sphere(0.138f, 12, 8), hair, {0, 0.165f, -0.02f});
    // Flattened to 0.8 of its height and set higher and further back than the face, this slightly
    // larger sphere covers the crown and leaves the lower face showing.
    hairGo->transform()->SetLocalScale({1.f, 0.8f, 1.f});
    (void)hips;

    GameObject* shadow = Node("Shadow", t, {0, 0.0f, 0});
    auto* blob = shadow->AddComponent<BlobShadow>();
    blob->size = {0.8f, 0.8f};
    blob->opacity = 0.45f;
    return root;
}
