/*
 * Checks ray and sphere queries, layer rules, and how components and the physics world cope
 * without each other. The query tests place colliders at known distances and ask without running a
 * step, so they also show that queries see the current transforms. The layer test does run steps
 * and judges by where the bodies end up. The last two tests use TestWorld directly instead of
 * PhysicsScene, because one needs an engine with no physics world and the other has to choose
 * which of the two is destroyed first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Physics.h"
#include "PhysicsTestScene.h"

namespace {

// Keeps the order of the input, so comparing names also pins the order in which a query returns
// its results.
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject()->name());
    return out;
}

TEST(PhysicsQueries, RayHitsTheNearestColliderAndRespectsMasksAndTriggers) {
    PhysicsScene s;
    GameObject* near = s.Block("Near", {0, 0, 5});
    near->SetLayer(8);
    s.Block("Far", {0, 0, 10});
    // The trigger is closest to the ray's origin, with its near face at z = 1.5, ahead of Near at
    // 4.5 and Far at 9.5. The filters therefore decide which name a ray reports.
    s.Trigger("Zone", {0, 0, 2}, {2, 2, 1});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100.f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), nullptr);

    struct Case {
        const char* what;
        int mask;
        QueryTriggerInteraction triggers;
        // Matters only when the query says UseGlobal: the "asked to collide" case expects Collide
        // to win over a switch that is off.
        bool globalTriggers;
        // A length of 4 stops short of Near's face at 4.5; Zone at 1.5 is within reach, but that
        // case ignores triggers.
        float maxDistance;
        const char* expected;  // nullptr: no hit
    } cases[] = {
        {"triggers hit by default", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, 100, "Zone"},
        {"global switch off", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false, 100, "Near"},
        {"asked to collide", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide, false, 100, "Zone"},
        {"layer 8 masked out", ~(1 << 8), QueryTriggerInteraction::Ignore, true, 100, "Far"},
        {"only layer 8", 1 << 8, QueryTriggerInteraction::Collide, true, 100, "Near"},
        {"too short", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, 4.f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.physics.SetQueriesHitTriggers(c.globalTriggers);
        RaycastHit h;
        bool any = Physics::Raycast({0, 0, 0}, Vector3::forward(), h, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(any, c.expected != nullptr);
        // Without a hit there is no collider to read a name from.
        if (any) {
            EXPECT_EQ(h.collider->gameObject()->name(), c.expected);
        }
    }
    // Set explicitly, so the check below does not depend on which case ran last: RaycastAll gets
    // no trigger argument and is expected to include Zone.
    s.physics.SetQueriesHitTriggers(true);
    // Hits are expected nearest first, not in creation order, which was Near, Far, Zone.
    auto all = Physics::RaycastAll({0, 0, 0}, Vector3::forward(), 100.f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject()->name(), "Zone");
    EXPECT_EQ(all[1].collider->gameObject()->name(), "Near");
    EXPECT_EQ(all[2].collider->gameObject()->name(), "Far");
}

TEST(PhysicsQueries, RayNamesTheChildColliderOfABodyAndSeesMovedScenery) {
    PhysicsScene s;
    auto* root = GameObject::Create("Truck");
    auto* cab = GameObject::Create("Cab", root->transform());
    cab->transform()->SetLocalPosition({0, 0, 2});
    cab->AddComponent<BoxCollider>();
    auto* bed = GameObject::Create("Bed", root->transform());
    bed->transform()->SetLocalPosition({0, 0, -2});
    bed->AddComponent<BoxCollider>();
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    RaycastHit hit;
    // The ray comes down at z = -2, over Bed alone, as Cab is 4 m away at z = 2. The hit names the
    // child as its collider, while its body and transform are the root's.
    ASSERT_TRUE(Physics::Raycast({0, 5, -2}, Vector3::down(), hit, 10.f));
    EXPECT_EQ(hit.collider->gameObject(), bed);
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_EQ(hit.transform(), root->transform());

    // A static piece moved by a script is found where it is now, before any step.
    GameObject* lift = s.Block("Lift", {10, 0, 0});
    ASSERT_TRUE(Physics::Raycast({10, 5, 0}, Vector3::down(), hit, 10.f));
    lift->transform()->SetPosition({20, 0, 0});
    // A shape left behind at the old position would still be hit here.
    EXPECT_FALSE(Physics::Raycast({10, 5, 0}, Vector3::down(), hit, 10.f));
    ASSERT_TRUE(Physics::Raycast({20, 5, 0}, Vector3::down(), hit, 10.f));
    EXPECT_EQ(hit.collider->gameObject(), lift);
}

TEST(PhysicsQueries, OverlapSphereFindsWhatTouchesOrLiesInside) {
    PhysicsScene s;
    s.Block("Inside", {1, 0, 0});
    s.Block("Touching", {3.4f, 0, 0});  // near face at 2.9, radius 3
    s.Block("Outside", {4, 0, 0});      // near face at 3.5
    GameObject* masked = s.Block("Masked", {0, 1, 0});
    masked->SetLayer(9);
    s.Trigger("Zone", {0, -1, 0}, {1, 1, 1});
    Rigidbody* ball = s.Box("Body", {-2, 0, 0});
    ball->SetUseGravity(false);

    // The default arguments let triggers in, so Zone is listed. The expected names are in creation
    // order, not sorted by distance.
    auto found = Names(Physics::OverlapSphere(Vector3::zero(), 3.f));
    EXPECT_EQ(found, (std::vector<std::string>{"Inside", "Touching", "Masked", "Zone", "Body"}));
    // The mask drops Masked on layer 9 and Ignore drops Zone; the other three stay in the same
    // order.
    found = Names(Physics::OverlapSphere(Vector3::zero(), 3.f, ~(1 << 9), QueryTriggerInteraction::Ignore));
    EXPECT_EQ(found, (std::vector<std::string>{"Inside", "Touching", "Body"}));
    EXPECT_TRUE(Physics::OverlapSphere({50, 0, 0}, 3.f).empty());
}

TEST(PhysicsQueries, IgnoredLayersPassThroughEachOther) {
    PhysicsScene s;
    GameObject* ground = s.Ground(0.f);
    ground->SetLayer(10);
    Rigidbody* ghost = s.Box("Ghost", {0, 2, 0});
    ghost->gameObject()->SetLayer(9);
    // Stands 3 m to the side, so the ghost falling through the ground cannot touch it.
    Rigidbody* solid = s.Box("Solid", {3, 2, 0});
    solid->gameObject()->SetLayer(11);
    s.physics.IgnoreLayerCollision(9, 10);
    // Asked with the layers swapped, since the rule has to hold for the pair in either order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
    // 60 steps are 1.2 s. Free fall covers about 7 m in that time, which takes Ghost from y = 2 to
    // well below the slab, while Solid needs only about 0.55 s to land.
    s.Steps(60);
    EXPECT_LT(ghost->transform()->position().y, -1.f);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.02f);

    // Changing the matrix while resting applies to the pair already made.
    s.physics.IgnoreLayerCollision(11, 10);
    // 0.6 s of free fall is about 1.8 m, enough to take the centre from 0.5 to below the ground's
    // top face.
    s.Steps(30);
    EXPECT_LT(solid->transform()->position().y, 0.f);
}

TEST(PhysicsWorld, MembersWithoutAWorldStayInertAndWarnOnce) {
    TestWorld w;
    auto* a = GameObject::Create("A");
    a->AddComponent<BoxCollider>();
    a->AddComponent<Rigidbody>();
    GameObject::Create("B")->AddComponent<SphereCollider>();
    w.Frames(5);
    // Three components on two objects share a single warning, even over five frames.
    EXPECT_EQ(w.log().Count("Physics: no PhysicsWorld exists; colliders and rigid bodies stay inert"), 1);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down()));
    EXPECT_FLOAT_EQ(a->transform()->position().y, 0.f);
}

TEST(PhysicsWorld, EitherTheSceneOrTheWorldMayGoFirst) {
    for (bool sceneFirst : {true, false}) {
        SCOPED_TRACE(sceneFirst);
        // Held by pointers so that either one can be ended at a chosen point; plain locals would
        // be destroyed in a fixed order.
        auto w = std::make_unique<TestWorld>();
        auto physics = std::make_unique<PhysicsWorld>();
        auto* ground = GameObject::Create("Ground");
        ground->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
        auto* box = GameObject::Create("Box");
        box->transform()->SetPosition({0, 2, 0});
        box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>();
        auto* zone = GameObject::Create("Zone");
        zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
        w->Frames(20);
        // Only Box has a body; Ground and Zone are bare colliders.
        EXPECT_EQ(physics->bodyCount(), 1);
        if (sceneFirst) {
            w.reset();
            // Objects that go with the scene must leave the world's lists, or the world would keep
            // entries for things that no longer exist.
            EXPECT_EQ(physics->bodyCount(), 0);
            EXPECT_EQ(physics->colliderCount(), 0);
            physics.reset();
        } else {
            physics.reset();
            EXPECT_EQ(PhysicsWorld::Instance(), nullptr);
            // The colliders and the body live on for two frames after their world is gone, so
            // neither a frame nor the teardown that follows may depend on it.
            w->Frames(2);
            w.reset();
        }
    }
}

}  // namespace
