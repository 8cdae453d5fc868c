// The course builder: each shipped level becomes a tree with one object per piece,
// the colliders its type needs, placed where the file says, and a filled LevelData.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/level/CourseBuilder.h"
#include "app/level/LevelFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "game/progress/LevelProperties.h"
#include "support/TestWorld.h"

namespace {

const std::filesystem::path kLevels = std::filesystem::path(STUNTYARD_SOURCE_CONTENT_DIR) / "levels";

// ASSERT macros work only in functions returning void, so a failed load is recorded with EXPECT
// and an empty LevelFile is returned. The calling test then goes on and may report further
// failures that follow from the first one.
LevelFile LoadShipped(const std::string& id) {
    std::string problem;
    auto level = LevelFile::Load(kLevels / (id + ".json"), &problem);
    EXPECT_TRUE(level) << problem;
    return level ? *level : LevelFile{};
}

struct Solidity {
    int solid = 0;
    int trigger = 0;
};

// Counts colliders on the object and below it. The argument true has to bring in inactive objects
// as well: checkpoints after the first start inactive, yet the test expects one trigger on each of
// them.
Solidity CollidersOf(GameObject* go) {
    Solidity s;
    for (Collider* c : go->GetComponentsInChildren<Collider>(true)) (c->isTrigger() ? s.trigger : s.solid)++;
    return s;
}

class CourseBuild : public ::testing::TestWithParam<const char*> {
protected:
    // Members are destroyed in reverse order, so the physics world goes before the test world it
    // was created in. Each test and each level gets a new pair.
    TestWorld world;
    PhysicsWorld physics;
};

}  // namespace

TEST_P(CourseBuild, BuildsEveryPieceWithItsColliders) {
    const LevelFile level = LoadShipped(GetParam());
    BuiltCourse course = CourseBuilder::Build(level);
    world.Tick();

    GameObject* root = course.data.Obj.get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), level.levelID);
    EXPECT_EQ(course.data.levelID, level.levelID);
    EXPECT_EQ(course.data.Name, level.Name);
    EXPECT_EQ(course.data.RewardCash, level.reward);
    EXPECT_EQ(course.data.Time, level.time);
    ASSERT_TRUE(course.data.StartingPosition);
    EXPECT_EQ(course.data.StartingPosition->name(), "StartingPosition");
    EXPECT_LT(Vector3::Distance(course.data.StartingPosition->position(), level.startPosition), 1e-4f);
    EXPECT_NE(root->GetComponent<LevelProperties>(), nullptr);

    // The loop below pairs course.pieces[i] with level.pieces[i], so the builder must keep the
    // file's order and return one entry per piece. A size mismatch stops the test here, before any
    // index can run past the end.
    ASSERT_EQ(course.pieces.size(), level.pieces.size());
    // Number of checkpoints met so far. It is 0 only at the first one, so for three checkpoints
    // the expected active states are true, false, false.
    int checkPoints = 0;
    for (size_t i = 0; i < level.pieces.size(); ++i) {
        const LevelPiece& piece = level.pieces[i];
        GameObject* go = course.pieces[i].get();
        ASSERT_NE(go, nullptr);
        // Adds the piece's name to every failure reported until this iteration ends, since the
        // checks themselves show only values.
        SCOPED_TRACE(piece.name);
        EXPECT_EQ(go->name(), piece.name);
        EXPECT_LT(Vector3::Distance(go->transform()->position(), piece.position), 1e-3f);
        const Solidity s = CollidersOf(go);
        switch (piece.type) {
        case PieceType::Platform:
            EXPECT_EQ(s.solid, 1);
            EXPECT_EQ(s.trigger, 0);
            EXPECT_EQ(go->GetComponent<BoxCollider>()->size(), piece.size);
            EXPECT_NE(go->GetComponent<MeshRenderer>(), nullptr);
            break;
        case PieceType::Ramp:
            EXPECT_EQ(s.solid, 1);
            EXPECT_NE(go->GetComponent<ConvexCollider>(), nullptr);
            break;
        case PieceType::Booster:
        case PieceType::FallZone:
        case PieceType::Finish:
            EXPECT_EQ(s.solid, 0);
            EXPECT_EQ(s.trigger, 1);
            break;
        case PieceType::CheckPoint:
            EXPECT_EQ(s.solid, 0);
            EXPECT_EQ(s.trigger, 1);
            // The chain: only the first checkpoint is live at the start.
            EXPECT_EQ(go->activeSelf(), checkPoints == 0);
            EXPECT_EQ(go->transform()->GetChild(0)->name(), "Volume");
            ++checkPoints;
            break;
        case PieceType::BrakeZone:
            // Only the trigger is required here; the number of solid colliders is left open.
            EXPECT_EQ(s.trigger, 1);
            break;
        case PieceType::Decoration:
            EXPECT_EQ(s.solid, piece.solid ? 1 : 0);
            EXPECT_EQ(s.trigger, 0);
            // A grouped decoration must hang under an object named after its group. For one
            // without a group, the parent is not checked.
            if (!piece.group.empty()) {
                EXPECT_EQ(go->transform()->parent()->name(), piece.group);
            }
            break;
        case PieceType::Scenery:
            // Scenery may be solid, a trigger or both, so the test asks only for at least one
            // collider of either kind.
            EXPECT_GE(s.solid + s.trigger, 1);
            if (piece.behaviour == "board") {
                EXPECT_TRUE(go->CompareTag("Board"));
            }
            break;
        default:
            break;
        }
    }
    // Besides the full piece list, the builder returns separate lists by kind, which must have one
    // entry for each piece of that type in the file.
    EXPECT_EQ(course.checkPoints.size(), level.PiecesOf(PieceType::CheckPoint).size());
    EXPECT_EQ(course.finishLines.size(), level.PiecesOf(PieceType::Finish).size());
    EXPECT_EQ(course.fallZones.size(), level.PiecesOf(PieceType::FallZone).size());

    ASSERT_TRUE(course.wayPoints);
    ASSERT_EQ(course.wayPoints->transform()->childCount(), static_cast<int>(level.distancePath.size()));
    ASSERT_EQ(course.wayPointPositions.size(), level.distancePath.size());
    for (size_t i = 0; i < level.distancePath.size(); ++i) {
        Transform* wp = course.wayPoints->transform()->GetChild(static_cast<int>(i));
        EXPECT_EQ(wp->name(), "WayPoint_" + std::to_string(i));
        // Comparing two booleans catches both mistakes: a collider missing where the path entry
        // has point set, and one present where it has not.
        EXPECT_EQ(wp->gameObject()->GetComponent<BoxCollider>() != nullptr, level.distancePath[i].point);
    }
    ASSERT_EQ(course.drivingLine.size(), level.drivingLine.size());
}

// The colliders are really in the world where the file puts them: the start is
// on solid road and the finish volume sits across the driving line.
TEST_P(CourseBuild, StartStandsOnRoadAndTheFinishIsOnTheLine) {
    const LevelFile level = LoadShipped(GetParam());
    BuiltCourse course = CourseBuilder::Build(level);
    world.Tick();

    RaycastHit hit;
    // The ray starts 2 units above the start and is 5 long, so it finds a surface from 2 above to
    // 3 below the start height. Triggers are ignored, because a zone volume around the start would
    // otherwise be able to take the hit instead of the road.
    ASSERT_TRUE(Physics::Raycast(level.startPosition + Vector3{0, 2, 0}, Vector3::down(), hit, 5.f,
                                 Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.point.y, level.startPosition.y, 0.05f);
    // No rigidbody means the car starts on fixed geometry and not on something that physics can
    // move.
    EXPECT_EQ(hit.collider->attachedRigidbody(), nullptr);

    ASSERT_FALSE(course.finishLines.empty());
    auto* finish = course.finishLines[0]->GetComponent<BoxCollider>();
    const Bounds box = finish->bounds();
    bool crossed = false;
    // Written as i + 1 < size() because size() - 1 would wrap around to a huge unsigned value for
    // an empty line.
    for (size_t i = 0; i + 1 < course.drivingLine.size(); ++i) {
        // Both ends are raised by 1 unit, so the samples run above the road surface, at a height
        // where the finish volume is expected to be.
        const Vector3 a = course.drivingLine[i].position + Vector3{0, 1, 0};
        const Vector3 b = course.drivingLine[i + 1].position + Vector3{0, 1, 0};
        // Tests 51 evenly spaced points, both ends included. A segment 100 units long is sampled
        // every 2 units, so a hit is certain only while that step is smaller than the depth of the
        // volume along the line.
        for (int k = 0; k <= 50; ++k) crossed |= box.Contains(Vector3::Lerp(a, b, k / 50.f));
    }
    EXPECT_TRUE(crossed) << "the driving line misses the finish volume";
}

// The generator turns the level id into the test's name suffix. GoogleTest accepts only letters,
// digits and underscores there, so an id with other characters would need converting first.
INSTANTIATE_TEST_SUITE_P(Course, CourseBuild, ::testing::Values("Level_1", "Level_11", "Level_1_GT"),
                         [](const auto& info) { return std::string(info.param); });

// A level built hidden keeps out of the simulation until the scene shows it.
TEST(CourseHidden, JoinsPhysicsOnlyWhenShown) {
    TestWorld world;
    PhysicsWorld physics;
    const LevelFile level = LoadShipped("Level_11");
    CourseBuildOptions options;
    options.active = false;
    BuiltCourse course = CourseBuilder::Build(level, options);
    world.Tick();
    // The tick has already run, so a count of 0 shows that a hidden course stays out even after a
    // frame, not merely that nothing has been processed yet.
    EXPECT_EQ(physics.colliderCount(), 0);
    EXPECT_FALSE(Physics::Raycast(level.startPosition + Vector3{0, 2, 0}, Vector3::down(), 5.f));

    course.data.Obj->SetActive(true);
    world.Tick();
    EXPECT_GT(physics.colliderCount(), 0);
    // This is the same ray that missed above. Only the activation and one tick lie between the
    // two, so the hit must come from showing the course.
    EXPECT_TRUE(Physics::Raycast(level.startPosition + Vector3{0, 2, 0}, Vector3::down(), 5.f));
}
