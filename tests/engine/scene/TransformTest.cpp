/*
 * Pins down the rotation convention and the arithmetic of parent and child transforms, mostly with
 * quarter turns and whole numbers, so that the expected vectors can be worked out by hand. With +Z
 * forward and +Y up, a yaw of 90 takes +Z to +X and +X to -Z. Tests that create game objects set
 * up a TestWorld first, while the pure quaternion test needs none.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(EngineTransform, EulerAnglesFollowTheYawPitchRollConvention) {
    // Yaw 90 turns forward to +X; pitch 90 looks down; roll keeps forward.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    struct Case { Vector3 e; } cases[] = {{{10, 20, 30}}, {{350, 45, 0}}, {{0, 270, 5}}, {{80, 100, 200}}};
    for (auto& c : cases) {
        // Several angle triples can describe one rotation, so the round trip is judged by the
        // angle between the two rotations and not component by component; a pitch of 350, for
        // instance, is the same as -10.
        Vector3 back = Quaternion::Euler(c.e).eulerAngles();
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(c.e)), 0.01f) << ToString(c.e);
    }
    EXPECT_NEAR(Quaternion::Euler(0, -90, 0).eulerAngles().y, 270.f, 1e-3f);
}

TEST(EngineTransform, ChildFollowsParentAndConvertsPoints) {
    TestWorld w;
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent->transform());
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->SetLocalScale({2, 2, 2});
    child->transform()->SetLocalPosition({0, 0, 1});
    // Local (0, 0, 1) is scaled by 2, turned by the yaw to (2, 0, 0) and moved by the parent's 10,
    // giving 12.
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(child->transform()->forward(), Vector3::right());
    ExpectNear(parent->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // A direction is only rotated and keeps its length, whereas the vector on the next line is
    // scaled too; neither takes on the parent's position.
    ExpectNear(parent->transform()->TransformDirection(Vector3::forward()), Vector3::right());
    ExpectNear(parent->transform()->TransformVector(Vector3::forward()), {2, 0, 0});
    child->transform()->SetPosition({10, 4, 0});
    ExpectNear(child->transform()->localPosition(), {0, 2, 0});
    uint64_t stamp = child->transform()->changeStamp();
    parent->transform()->Translate({0, 1, 0}, Space::World);
    EXPECT_GT(child->transform()->changeStamp(), stamp) << "moving a parent moves the child's stamp";
}

TEST(EngineTransform, SetParentKeepsWorldPoseOrLocalPose) {
    TestWorld w;
    auto* a = GameObject::Create("A");
    a->transform()->SetPosition({5, 0, 0});
    a->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* kept = GameObject::Create("Kept");
    kept->transform()->SetPosition({1, 2, 3});
    kept->transform()->SetParent(a->transform(), true);
    ExpectNear(kept->transform()->position(), {1, 2, 3});
    auto* local = GameObject::Create("Local");
    local->transform()->SetPosition({1, 0, 0});
    local->transform()->SetParent(a->transform(), false);
    ExpectNear(local->transform()->localPosition(), {1, 0, 0});
    // The same local numbers now mean another place: the yaw takes (1, 0, 0) to (0, 0, -1), and
    // adding the parent's position gives (5, 0, -1).
    ExpectNear(local->transform()->position(), {5, 0, -1});
    EXPECT_EQ(a->transform()->childCount(), 2);
    EXPECT_EQ(a->transform()->GetChild(1), local->transform());
    local->transform()->SetAsFirstSibling();
    EXPECT_EQ(a->transform()->GetChild(0), local->transform());
    // A cycle is refused.
    a->transform()->SetParent(kept->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    // Re-parenting under an inactive object deactivates in the hierarchy.
    auto* off = GameObject::Create("Off");
    off->SetActive(false);
    kept->transform()->SetParent(off->transform());
    EXPECT_FALSE(kept->activeInHierarchy());
}

TEST(EngineTransform, LookAtAndRotate) {
    TestWorld w;
    auto* go = GameObject::Create("G");
    go->transform()->LookAt(Vector3{0, 0, -5});
    ExpectNear(go->transform()->forward(), Vector3::back());
    go->transform()->SetRotation(Quaternion::identity());
    go->transform()->Rotate({0, 90, 0});
    ExpectNear(go->transform()->forward(), Vector3::right());
    go->transform()->Rotate(Vector3::up(), -90.f, Space::World);
    ExpectNear(go->transform()->forward(), Vector3::forward());
    go->transform()->SetPosition({1, 0, 0});
    // The pivot is the origin, so the position itself swings by the quarter turn from (1, 0, 0) to
    // (0, 0, -1).
    go->transform()->RotateAround(Vector3::zero(), Vector3::up(), 90.f);
    ExpectNear(go->transform()->position(), {0, 0, -1});
}

}  // namespace
