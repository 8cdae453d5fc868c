#include "app/level/CourseBuilder.h"

#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/progress/LevelProperties.h"

namespace {

// Colours a piece takes when its file gives none: each kind reads at a glance.
Color DefaultColour(PieceType type) {
    switch (type) {
    case PieceType::Platform: return Color::Hex(0x3d4550);
    case PieceType::Ramp: return Color::Hex(0xf2994a);
    case PieceType::Booster: return Color::Hex(0x00e5ff);
    case PieceType::JumpRamp: return Color::Hex(0xe53935);
    case PieceType::CheckPoint: return Color::Hex(0x27ae60);
    case PieceType::Finish: return Color::Hex(0xfafafa);
    case PieceType::ParkingBay: return Color::Hex(0xf2c94c);
    case PieceType::BrakeZone: return Color{0.9f, 0.2f, 0.2f, 0.35f};
    case PieceType::Water: return Color{0.15f, 0.45f, 0.85f, 0.55f};
    case PieceType::Scenery: return Color::Hex(0x8d6e63);
    case PieceType::SetPiece: return Color::Hex(0xd0d4da);
    case PieceType::Decoration: return Color::Hex(0x6fcf97);
    case PieceType::FallZone: return Color::clear();
    }
    return Color::gray();
}

// Builds the objects of one level, sharing meshes and materials between pieces
// of the same size and colour (a course has many equal platforms).
class Assembler {
public:
    explicit Assembler(Transform* root) : root_(root) {}

    GameObject* Child(const std::string& name, Transform* parent) { return GameObject::Create(name, parent); }

    // A child placed in level coordinates (the root's space), whatever its parent.
    GameObject* Placed(const std::string& name, Transform* parent, const Vector3& levelPos,
                       const Quaternion& levelRot = Quaternion::identity()) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPositionAndRotation(root_->TransformPoint(levelPos), root_->rotation() * levelRot);
        return go;
    }

    std::shared_ptr<Material> MaterialFor(Color c, bool glow = false) {
        const bool transparent = c.a < 0.999f;
        auto key = std::make_tuple(c.r, c.g, c.b, c.a, glow);
        auto& slot = materials_[key];
        if (!slot) {
            slot = Material::Create(transparent ? "Transparent/Diffuse" : "Standard", c);
            if (glow) {
                slot->EnableKeyword("_EMISSION");
                slot->SetColor("_EmissionColor", c * 0.8f);
            }
        }
        return slot;
    }

    std::shared_ptr<Mesh> MeshFor(const std::string& shape, Vector3 size) {
        auto key = std::make_tuple(shape, size.x, size.y, size.z);
        auto& slot = meshes_[key];
        if (!slot) {
            if (shape == "wedge") slot = Mesh::Wedge(size);
            else if (shape == "cylinder") slot = Mesh::Cylinder(0.5f * std::max(size.x, size.z), size.y);
            else if (shape == "cone") slot = Mesh::Cone(0.5f * std::max(size.x, size.z), size.y);
            else if (shape == "sphere") slot = Mesh::Sphere(0.5f * std::max({size.x, size.y, size.z}));
            else slot = Mesh::Box(size);
        }
        return slot;
    }

    MeshRenderer* Renderer(GameObject* go, const std::string& shape, Vector3 size, Color c, bool glow = false) {
        return go->AddComponent<MeshRenderer>(MeshFor(shape, size), MaterialFor(c, glow));
    }

    // A looks-only box of `size` centred at `local` under `parent`.
    GameObject* Visual(const std::string& name, Transform* parent, Vector3 local, Vector3 size, Color c,
                       bool glow = false) {
        GameObject* go = Child(name, parent);
        go->transform()->SetLocalPosition(local);
        Renderer(go, "box", size, c, glow);
        return go;
    }

    static BoxCollider* Box(GameObject* go, Vector3 size, bool trigger, Vector3 center = {}) {
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetCenter(center);
        box->SetIsTrigger(trigger);
        return box;
    }

    // Posts and a banner around a trigger volume of `size` (checkpoints, finish).
    void Arch(Transform* parent, Vector3 size, Color posts, Color banner) {
        const float postW = 0.6f;
        const float bottom = -0.5f * size.y;
        for (int side : {-1, 1}) {
            Visual(side < 0 ? "PostL" : "PostR", parent, {side * (0.5f * size.x + postW * 0.5f), 0.f, 0.f},
                   {postW, size.y, postW}, posts);
        }
        Visual("Banner", parent, {0.f, bottom + size.y - 0.6f, 0.f}, {size.x + 2 * postW, 1.2f, 0.3f}, banner, true);
    }

private:
    Transform* root_;
    std::map<std::tuple<float, float, float, float, bool>, std::shared_ptr<Material>> materials_;
    std::map<std::tuple<std::string, float, float, float>, std::shared_ptr<Mesh>> meshes_;
};

// Points of the distance path and the driving line, from level to world space.
Vector3 ToWorld(Transform* root, const Vector3& p) { return root->TransformPoint(p); }

}  // namespace

BuiltCourse CourseBuilder::Build(const LevelFile& level, const CourseBuildOptions& options) {
    BuildScope scope;  // every component below wakes with its fields set
    BuiltCourse out;

    GameObject* rootGo = GameObject::Create(level.levelID, options.parent);
    // Hidden before anything is attached, so nothing wakes or joins physics until shown.
    if (!options.active) rootGo->SetActive(false);
    Transform* root = rootGo->transform();
    Assembler a(root);

    out.data.Name = level.Name;
    out.data.levelID = level.levelID;
    out.data.Time = level.time;
    out.data.RewardCash = level.reward;
    out.data.skyBoxIndex = level.skyBoxIndex;
    out.data.Obj = rootGo;
    out.totalChances = level.totalChances;
    out.environment = level.environment;

    GameObject* start =
        a.Placed("StartingPosition", root, level.startPosition, Quaternion::Euler(level.startRotation));
    out.data.StartingPosition = start->transform();

    // Environment decoration groups, so the scene can switch a whole set at once.
    auto* props = rootGo->AddComponent<LevelProperties>();
    std::map<std::string, GameObject*> groups;
    for (const char* name : {"City", "Space", "Mountain", "Mountan2", "OtherPorps"}) groups[name] = a.Child(name, root);
    props->City = groups["City"];
    props->Space = groups["Space"];
    props->Mountain = groups["Mountain"];
    props->Mountan2 = groups["Mountan2"];
    props->OtherPorps = groups["OtherPorps"];

    GameObject* previousCheckPoint = nullptr;
    for (const LevelPiece& piece : level.pieces) {
        const Color colour = piece.hasColour ? piece.colour : DefaultColour(piece.type);
        Transform* parent = root;
        if (piece.type == PieceType::Decoration && !piece.group.empty()) parent = groups[piece.group]->transform();
        GameObject* go = a.Placed(piece.name, parent, piece.position, Quaternion::Euler(piece.rotation));
        out.pieces.emplace_back(go);
        const Vector3 size = piece.size;

        switch (piece.type) {
        case PieceType::Platform: {
            auto* box = Assembler::Box(go, size, false);
            if (piece.friction >= 0) box->SetFriction(piece.friction);
            a.Renderer(go, "box", size, colour);
            break;
        }
        case PieceType::Ramp: {
            auto* wedge = go->AddComponent<ConvexCollider>();
            wedge->SetPoints(ConvexCollider::WedgePoints(size));
            if (piece.friction >= 0) wedge->SetFriction(piece.friction);
            a.Renderer(go, "wedge", size, colour);
            break;
        }
        case PieceType::Booster: {
            // The pad is a thin glowing slab on the road; the car's body must enter
            // the volume, so the trigger reaches 2.5 m above the slab.
            a.Renderer(go, "box", size, colour, true);
            Assembler::Box(go, {size.x, size.y + 2.5f, size.z}, true, {0.f, 1.25f, 0.f});
            break;
        }
        case PieceType::JumpRamp: {
            auto* wedge = go->AddComponent<ConvexCollider>();
            wedge->SetPoints(ConvexCollider::WedgePoints(size));
            a.Renderer(go, "wedge", size, colour);
            // The take-off volume covers the ramp and the air just above it.
            GameObject* trigger = a.Child("JumpTrigger", go->transform());
            Assembler::Box(trigger, {size.x, size.y + 3.f, size.z}, true, {0.f, 1.5f, 0.f});
            GameObject* startPos = a.Child("JumpStartpos", go->transform());
            startPos->transform()->SetLocalPosition({0.f, 0.5f * size.y, 0.5f * size.z});
            GameObject* arcRoot = a.Placed("ParabolaRoot", go->transform(), {});
            for (size_t i = 0; i < piece.arc.size(); ++i)
                a.Placed("Point_" + std::to_string(i), arcRoot->transform(), piece.arc[i]);
            // Side camera: given, or beside the middle of the arc looking across it.
            const Vector3 mid = piece.arc[piece.arc.size() / 2];
            const Vector3 camPos = piece.camera ? *piece.camera : mid + Vector3{18.f, 4.f, 0.f};
            GameObject* cam = a.Placed("FixedCamPos", go->transform(), camPos);
            cam->transform()->LookAt(ToWorld(root, mid));
            break;
        }
        case PieceType::CheckPoint: {
            // First child: the volume's glow, hidden by the checkpoint at its first frame.
            a.Visual("Volume", go->transform(), {}, size, Color{colour.r, colour.g, colour.b, 0.25f});
            a.Arch(go->transform(), size, Color::Hex(0xeeeeee), colour);
            auto* box = Assembler::Box(go, size, true);
            out.checkPoints.emplace_back(go);
            // Only the first checkpoint starts live; each one shows the next when passed.
            if (previousCheckPoint) {
                box->SetEnabled(false);
                go->SetActive(false);
            }
            previousCheckPoint = go;
            break;
        }
        case PieceType::FallZone: {
            Assembler::Box(go, size, true);
            out.fallZones.emplace_back(go);
            break;
        }
        case PieceType::Finish: {
            Assembler::Box(go, size, true);
            a.Arch(go->transform(), size, Color::Hex(0x222222), colour);
            // Chequered strip on the road under the line.
            for (int i = 0; i < 8; ++i) {
                const float w = size.x / 8.f;
                a.Visual("Chequer_" + std::to_string(i), go->transform(),
                         {-0.5f * size.x + w * (i + 0.5f), -0.5f * size.y + 0.03f, 0.f}, {w, 0.05f, 1.2f},
                         i % 2 ? Color::Hex(0x111111) : Color::Hex(0xfafafa));
            }
            if (piece.camera) {
                GameObject* cam = a.Placed("FinishCamera", go->transform(), *piece.camera);
                cam->transform()->LookAt(go->transform()->position());
                auto* lens = cam->AddComponent<Camera>();
                lens->depth = 5.f;  // above the chase cameras while shown
                cam->SetActive(false);
            }
            out.finishLines.emplace_back(go);
            break;
        }
        case PieceType::ParkingBay: {
            Assembler::Box(go, size, true);
            const float line = 0.2f;
            const float y = -0.5f * size.y + 0.03f;
            a.Visual("LineL", go->transform(), {-0.5f * size.x, y, 0.f}, {line, 0.05f, size.z}, colour, true);
            a.Visual("LineR", go->transform(), {0.5f * size.x, y, 0.f}, {line, 0.05f, size.z}, colour, true);
            a.Visual("LineEnd", go->transform(), {0.f, y, 0.5f * size.z}, {size.x, 0.05f, line}, colour, true);
            const Vector3 camPos = piece.camera ? *piece.camera : piece.position + Vector3{0.f, 6.f, -12.f};
            GameObject* finishPos = a.Placed("FinishPos", go->transform(), camPos);
            finishPos->transform()->LookAt(go->transform()->position());
            out.parkingBays.emplace_back(go);
            break;
        }
        case PieceType::BrakeZone: {
            Assembler::Box(go, size, true);
            // Zones are invisible in play; the mesh is there for the zone to hide and
            // for debugging views, so it starts switched off.
            a.Renderer(go, "box", size, colour)->SetEnabled(false);
            break;
        }
        case PieceType::Water: {
            Assembler::Box(go, size, true);
            a.Renderer(go, "box", size, colour);
            break;
        }
        case PieceType::Scenery: {
            a.Renderer(go, piece.shape, size, colour);
            if (piece.shape == "sphere") {
                auto* s = go->AddComponent<SphereCollider>();
                s->SetRadius(0.5f * std::max({size.x, size.y, size.z}));
                s->SetIsTrigger(piece.behaviour == "destructible");
            } else {
                // Round shapes collide as their bounding box: close enough for props.
                Assembler::Box(go, size, piece.behaviour == "destructible");
            }
            if (piece.behaviour == "board") go->SetTag("Board");
            if (piece.behaviour == "loose") {
                // A slightly larger volume notices the touch that sets the prop falling.
                GameObject* touch = a.Child("Touch", go->transform());
                Assembler::Box(touch, size + Vector3{0.6f, 0.6f, 0.6f}, true);
            }
            break;
        }
        case PieceType::SetPiece: {
            // A low-poly aeroplane on a kinematic body; its collider turns solid when it crashes.
            a.Renderer(go, "box", {size.x * 0.18f, size.y, size.z}, colour);
            a.Visual("Wings", go->transform(), {0.f, 0.f, size.z * 0.05f}, {size.x, size.y * 0.15f, size.z * 0.22f},
                     colour);
            a.Visual("Tail", go->transform(), {0.f, size.y * 0.45f, -size.z * 0.42f},
                     {size.x * 0.05f, size.y * 0.6f, size.z * 0.12f}, Color::Hex(0xe53935));
            auto* body = go->AddComponent<Rigidbody>();
            body->SetIsKinematic(true);
            body->SetMass(800.f);
            Assembler::Box(go, size, true);
            GameObject* path = a.Placed("Path", root, {});
            for (size_t i = 0; i < piece.path.size(); ++i)
                a.Placed("Point_" + std::to_string(i), path->transform(), piece.path[i]);
            break;
        }
        case PieceType::Decoration: {
            a.Renderer(go, piece.shape, size, colour);
            if (piece.solid) Assembler::Box(go, size, false);
            break;
        }
        }
    }

    // The distance bar's path: each point's volume faces the way to the next one.
    GameObject* wayPoints = a.Child("WayPoints", root);
    out.wayPoints = wayPoints;
    for (size_t i = 0; i < level.distancePath.size(); ++i) {
        const DistanceWaypoint& wp = level.distancePath[i];
        const Vector3 next = i + 1 < level.distancePath.size() ? level.distancePath[i + 1].position
                                                                 : wp.position + (wp.position - level.distancePath[i - 1].position);
        Vector3 dir = next - wp.position;
        dir.y = 0.f;
        const Quaternion facing = dir.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(dir) : Quaternion::identity();
        GameObject* go = a.Placed("WayPoint_" + std::to_string(i), wayPoints->transform(), wp.position, facing);
        if (wp.point) Assembler::Box(go, wp.size, true);
        out.wayPointPositions.push_back(go->transform()->position());
    }

    if (level.environment.groundHeight) {
        // A wide plane under the course for the eye; the fall zones decide what a fall is.
        Bounds area{level.startPosition, {}};
        for (const LevelPiece& p : level.pieces) area.Encapsulate(p.position);
        const float width = 2.f * area.extents.x + 400.f;
        const float depth = 2.f * area.extents.z + 400.f;
        GameObject* ground = a.Placed("Ground", root, {area.center.x, *level.environment.groundHeight, area.center.z});
        ground->AddComponent<MeshRenderer>(Mesh::Plane(width, depth, 8), a.MaterialFor(Color::Hex(0x5b7f4a)));
    }

    for (const DrivingLinePoint& p : level.drivingLine) out.drivingLine.push_back({ToWorld(root, p.position), p.speed});
    return out;
}
