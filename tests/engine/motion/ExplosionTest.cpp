/*
 * Sets off explosions among crates in a gravity-free physics world and reads the crates'
 * velocities afterwards. One test calls Explode directly and checks who is pushed, in which
 * direction and how strongly. The other lets the component fire by itself on start, then checks
 * the lift and that the bomb's object is gone.
 */
#include "engine/motion/Explosion.h"

#include "engine/motion/MotionTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace {

struct BlastScene {
    // Declared before the physics world, so it is built first and torn down last.
    TestWorld w;
    PhysicsWorld physics;
    BlastScene() { physics.SetGravity({0, 0, 0}); }  // only the blast moves things
    Rigidbody* Crate(const char* name, Vector3 at, bool kinematic = false) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        return rb;
    }
    Explosion* Bomb(Vector3 at) {
        auto* go = GameObject::Create("Bomb");
        go->transform()->SetPosition(at);
        auto* e = go->AddComponent<Explosion>();
        e->explosionForce = 10.f;
        e->radius = 5.f;
        // Zero lift keeps the push on the line from the centre to the body; a test that wants lift
        // sets the modifier before the blast.
        e->upwardsModifier = 0.f;
        return e;
    }
};

TEST(MotionExplosion, PushesBodiesInRangeAwayFadingWithDistance) {
    BlastScene s;
    Rigidbody* near = s.Crate("Near", {1, 0, 0});
    Rigidbody* far = s.Crate("Far", {0, 0, 3});
    Rigidbody* outside = s.Crate("Outside", {0, 0, 9});
    Rigidbody* fixed = s.Crate("Fixed", {-1, 0, 0}, true);
    // One body with two colliders in range is pushed once.
    Rigidbody* twin = s.Crate("Twin", {0, 0, -2});
    GameObject::Create("TwinPart", twin->transform())->AddComponent<SphereCollider>();
    s.w.Tick();
    Explosion* bomb = s.Bomb({0, 0, 0});
    std::vector<Vector3> centres;
    bomb->onExplode.AddListener([&](Vector3 c) { centres.push_back(c); });
    // The result counts bodies, not colliders: Near, Far and Twin. Outside, at 9 m, is beyond the
    // 5 m radius, and the kinematic Fixed is left out although it is 1 m away.
    EXPECT_EQ(bomb->Explode(), 3);
    EXPECT_EQ(centres, std::vector<Vector3>{Vector3::zero()});
    s.w.Tick();

    Vector3 vn = near->velocity(), vf = far->velocity();
    EXPECT_GT(vn.x, 0.f);
    EXPECT_LT(Vector3::Angle(vn, Vector3::right()), 1.f) << "straight away from the centre";
    EXPECT_GT(vf.z, 0.f);
    EXPECT_GT(vn.magnitude(), vf.magnitude()) << "weaker further out";
    EXPECT_LT(twin->velocity().z, 0.f);
    EXPECT_EQ(outside->velocity(), Vector3::zero());
    EXPECT_EQ(fixed->velocity(), Vector3::zero());
}

TEST(MotionExplosion, LiftsWithTheUpwardsModifierDetonatesOnStartAndCleansUp) {
    BlastScene s;
    // The crate is level with the bomb and nothing pulls on it, so its upward speed has to come
    // from the modifier.
    Rigidbody* crate = s.Crate("Crate", {2, 0, 0});
    s.w.Tick();
    Explosion* bomb = s.Bomb({0, 0, 0});
    bomb->upwardsModifier = 2.f;
    bomb->explodeOnStart = true;
    bomb->destroyAfter = 0.1f;
    GameObject* bombObj = bomb->gameObject();
    // The Ref reads null once the object is destroyed, which the raw pointer could not show.
    Ref<GameObject> alive(bombObj);
    s.w.Frames(2);
    Vector3 v = crate->velocity();
    EXPECT_GT(v.x, 0.f);
    EXPECT_GT(v.y, 0.f) << "thrown up as well as out";
    s.w.Frames(10);
    EXPECT_EQ(alive.get(), nullptr) << "the spent effect removes itself";
}

}  // namespace
