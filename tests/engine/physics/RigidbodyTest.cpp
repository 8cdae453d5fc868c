/*
 * Checks how bodies move: gravity, force modes, drag, constraints, kinematic motion, bodies added
 * and removed at run time, and compound shapes. Expected values are worked out in the tests from
 * the integration formulas with steps of 0.02 s. Forces and velocities are set between steps; some
 * checks read the result at once, others after a step has applied it. Tests with a landing run
 * long enough for the bodies to settle and then check the resting height.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "PhysicsTestScene.h"

namespace {

// Both constants must match the engine: Steps(1) is taken as one step of kDt, and kG as the
// strength of its default gravity.
constexpr float kDt = 0.02f;
constexpr float kG = 9.81f;

TEST(PhysicsBody, FallsOneSubstepPerFixedStepAndRestsOnTheGround) {
    PhysicsScene s;
    s.Ground(0.f);
    Rigidbody* box = s.Box("Box", {0, 10, 0});
    // After 20 steps the box is still in the air, having dropped about 0.82 m of the 9.5 m below
    // it.
    const int n = 20;
    s.Steps(n);
    // Semi-implicit Euler with exactly one substep of 0.02 s per frame of 0.02 s.
    EXPECT_NEAR(box->velocity().y, -kG * kDt * n, 1e-3f);
    // Velocity is updated before position, so step k moves the box g·dt²·k. The sum for 20 steps
    // is 210 such parts, or 0.824 m, for a height of 9.176. Moving first would give 190 parts, or
    // 0.746 m, far outside the tolerance.
    EXPECT_NEAR(box->transform()->position().y, 10.f - kG * kDt * kDt * n * (n + 1) / 2.f, 1e-3f);
    // Makes 270 steps, or 5.4 s, in all. The fall takes about 1.4 s and the rest is time to
    // settle.
    s.Steps(250);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_LT(box->velocity().magnitude(), 0.05f);
    EXPECT_LT(Quaternion::Angle(box->rotation(), Quaternion::identity()), 1.f);
}

TEST(PhysicsForces, EachForceModeChangesVelocityByItsAmount) {
    struct Case {
        ForceMode mode;
        // Force and Impulse are divided by the mass, and Force and Acceleration are scaled by the
        // step, so the four cases give 0.1, 0.2, 5 and 10 m/s.
        float expected;  // change of velocity after one step for 10 units on 2 kg
    } cases[] = {
        {ForceMode::Force, 10.f / 2.f * kDt},
        {ForceMode::Acceleration, 10.f * kDt},
        {ForceMode::Impulse, 10.f / 2.f},
        {ForceMode::VelocityChange, 10.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        PhysicsScene s;
        Rigidbody* rb = s.Box("B", {0, 5, 0}, {1, 1, 1}, 2.f);
        rb->SetUseGravity(false);
        // Angular drag would take away part of the spin checked further down.
        rb->SetAngularDrag(0.f);
        rb->AddForce({10, 0, 0}, c.mode);
        s.Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, 0.f, 1e-6f);

        // The same amount of torque: a 2 kg unit box has I = 2·(1+1)/12 about each axis.
        const float inertia = 2.f * 2.f / 12.f;
        // With an inertia of 1/3, Force gives 0.6 rad/s, Acceleration 0.2, Impulse 30 and
        // VelocityChange 10.
        const float expectedSpin = c.mode == ForceMode::Force          ? 10.f / inertia * kDt
                                   : c.mode == ForceMode::Acceleration ? 10.f * kDt
                                   : c.mode == ForceMode::Impulse      ? 10.f / inertia
                                                                       : 10.f;
        // The spin needs no reset, because the force above acted through the centre of mass.
        rb->SetVelocity(Vector3::zero());
        rb->AddTorque({0, 10, 0}, c.mode);
        s.Steps(1);
        // The body limits its spin, so the expected value is cut to whatever limit the body
        // reports.
        EXPECT_NEAR(rb->angularVelocity().y, std::min(expectedSpin, rb->maxAngularVelocity()), 1e-3f);
    }
}

TEST(PhysicsForces, RelativeOffCentreAndExplosionForcesActWhereTheyShould) {
    PhysicsScene s;
    Rigidbody* rb = s.Box("B", {0, 5, 0}, {1, 1, 1}, 2.f);
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0.f);
    rb->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    s.Steps(1);
    // Local forward of a body turned 90° about Y is world +X.
    rb->AddRelativeForce({0, 0, 4}, ForceMode::VelocityChange);
    // Read with no step in between: a VelocityChange takes effect in the call itself.
    EXPECT_NEAR(rb->velocity().x, 4.f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 0.f, 1e-4f);

    // A push on the +X face along +Z turns the body about -Y (left-handed: +X × +Z = -Y).
    rb->SetVelocity(Vector3::zero());
    // An impulse of 1 on 2 kg gives 0.5 m/s. Its arm of 0.5 m gives an angular impulse of 0.5,
    // which over an inertia of 1/3 is 1.5 rad/s, so the bound of 1 below leaves some room.
    rb->AddForceAtPosition({0, 0, 1}, rb->worldCenterOfMass() + Vector3{0.5f, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().z, 0.5f, 1e-4f);
    EXPECT_LT(rb->angularVelocity().y, -1.f);

    // Half way to the edge of its radius, an explosion pushes with half its force.
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
    // At 3 m of a 6 m radius the factor is 1 - 3/6 = 0.5, so an impulse of 50 on 2 kg gives 25
    // m/s. It points to +X because the explosion lies on the -X side.
    rb->AddExplosionForce(100.f, rb->worldCenterOfMass() - Vector3{3, 0, 0}, 6.f, 0.f, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 25.f, 1e-3f);
    // Beyond the radius, nothing.
    rb->AddExplosionForce(100.f, rb->worldCenterOfMass() - Vector3{7, 0, 0}, 6.f, 0.f, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 25.f, 1e-3f);
}

TEST(PhysicsForces, DragAndConstraintsShapeTheMotion) {
    PhysicsScene s;
    Rigidbody* rb = s.Box("B", {0, 5, 0});
    rb->SetUseGravity(false);
    rb->SetDrag(0.5f);
    rb->SetVelocity({10, 0, 0});
    s.Steps(1);
    // One step takes off 0.5·0.02, or 1 %, of the speed: 10 becomes 9.9.
    EXPECT_NEAR(rb->velocity().x, 10.f * (1.f - 0.5f * kDt), 1e-3f);

    // Left on, drag would turn the 50 m/s expected in Y below into 49.5.
    rb->SetDrag(0.f);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    rb->SetVelocity(Vector3::zero());
    // The Y part is the control: it shows that the impulse arrived and that only X was held back.
    rb->AddForce({50, 50, 0}, ForceMode::Impulse);
    rb->AddTorque({0, 50, 0}, ForceMode::Impulse);
    s.Steps(1);
    EXPECT_NEAR(rb->velocity().x, 0.f, 1e-6f);
    EXPECT_NEAR(rb->velocity().y, 50.f, 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 0.f, 1e-6f);
}

TEST(PhysicsBody, KinematicBodyFollowsItsTransformAndPushesBodies) {
    PhysicsScene s;
    s.Ground(0.f);
    Rigidbody* pusher = s.Box("Pusher", {-3, 0.5f, 0}, {1, 1, 2});
    pusher->SetIsKinematic(true);
    Rigidbody* target = s.Box("Target", {0, 0.5f, 0});
    s.Steps(20);
    EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-5f) << "no gravity on a kinematic body";
    for (int i = 0; i < 40; ++i) {
        // The pusher moves 0.1 m before each step, closes the 2 m gap after 20 moves and shoves
        // for the other 20. A single 4 m jump would put it on the far side of the target with no
        // push on the way.
        pusher->transform()->Translate({0.1f, 0, 0}, Space::World);
        s.Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 1.f, 1e-4f);
    RaycastHit hit;
    // Confirms that the shape seen by queries has moved along with the transform.
    ASSERT_TRUE(Physics::Raycast({1.f, 5, 0}, Vector3::down(), hit, 10.f));
    EXPECT_EQ(hit.collider->gameObject(), pusher->gameObject());
    // The pusher's front face ends at x = 1.5, so a box pushed fully clear has its centre near 2;
    // the bound is looser than that.
    EXPECT_GT(target->transform()->position().x, 1.2f) << "the moving kinematic body shoves the box";

    pusher->MovePosition({5, 0.5f, 0});
    EXPECT_NEAR(pusher->transform()->position().x, 1.f, 1e-4f) << "moves during the next step";
    s.Steps(1);
    EXPECT_NEAR(pusher->transform()->position().x, 5.f, 1e-4f);
}

TEST(PhysicsBody, BodyAddedAtRunTimeFallsAndRemovingItLeavesStaticScenery) {
    PhysicsScene s;
    s.Ground(0.f);
    GameObject* crate = s.Block("Crate", {0, 4, 0});
    s.Steps(30);
    EXPECT_FLOAT_EQ(crate->transform()->position().y, 4.f) << "a collider without a body is static";

    auto* rb = crate->AddComponent<Rigidbody>();
    rb->SetMass(5.f);
    rb->SetDrag(0.05f);
    s.Steps(150);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);

    // Removes only the body component, so the crate and its collider stay behind. The body count
    // is read after one step, not straight after Destroy.
    Object::Destroy(rb);
    s.Steps(1);
    EXPECT_EQ(s.physics.bodyCount(), 0);
    Rigidbody* dropped = s.Box("Dropped", {0, 4, 0});
    s.Steps(150);
    // The crate's top is at 1.0 and half a box adds 0.5.
    EXPECT_NEAR(dropped->transform()->position().y, 1.5f, 0.03f) << "lands on the crate, static again";
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
}

// Drops a small pile and returns every final pose.
std::vector<float> RunPile() {
    PhysicsScene s;
    s.Ground(0.f);
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < 8; ++i) {
        // The sideways offsets, at most 0.6 m in X and 0.2 m in Z, are smaller than a box, so the
        // boxes fall onto one another. The tilts make them tumble, which gives many contacts where
        // a change in solving order can show.
        Rigidbody* b = s.Box("B" + std::to_string(i), {0.3f * (i % 3), 1.f + 1.2f * i, 0.2f * (i % 2)});
        b->transform()->SetRotation(Quaternion::Euler(10.f * i, 25.f * i, 5.f * i));
        boxes.push_back(b);
    }
    s.Steps(200);
    std::vector<float> out;
    for (Rigidbody* b : boxes) {
        Vector3 p = b->transform()->position();
        Quaternion q = b->transform()->rotation();
        // Poses are copied out as 7 numbers per box, 56 in all, because the bodies belong to a
        // scene that ends with this function.
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST(PhysicsBody, SameInputsGiveTheSameMotion) {
    const std::vector<float> first = RunPile();
    const std::vector<float> second = RunPile();
    ASSERT_EQ(first.size(), second.size());
    // Exact equality, since a tolerance would hide a small drift between runs.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "value " << i;
}

TEST(PhysicsBody, ChildCollidersFormOneBodyAroundTheirCentreOfMass) {
    PhysicsScene s;
    s.Ground(0.f);
    auto* root = GameObject::Create("Dumbbell");
    root->transform()->SetPosition({0, 3, 0});
    auto* big = GameObject::Create("Big", root->transform());
    big->transform()->SetLocalPosition({1, 0, 0});
    big->AddComponent<BoxCollider>()->SetSize({2, 1, 2});  // volume 4
    auto* small = GameObject::Create("Small", root->transform());
    small->transform()->SetLocalPosition({-3, 0, 0});
    small->AddComponent<BoxCollider>();  // volume 1
    auto* rb = root->AddComponent<Rigidbody>();
    s.Steps(1);
    EXPECT_EQ(s.physics.bodyCount(), 1);
    EXPECT_EQ(s.physics.colliderCount(), 3) << "the ground and the two parts";
    // The parts weigh in by volume: (4·1 + 1·(-3)) / 5 = 0.2 along the body's local X.
    EXPECT_NEAR(rb->centerOfMass().x, (4.f * 1.f + 1.f * -3.f) / 5.f, 1e-4f);
    EXPECT_EQ(big->GetComponent<BoxCollider>()->attachedRigidbody(), rb);

    // Replaces the computed centre. Its x = 0 lies between Small's outer edge at -3.5 and Big's at
    // 2, so the body can rest on both parts without tipping over.
    rb->SetCenterOfMass({0, -0.5f, 0});
    EXPECT_NEAR(rb->worldCenterOfMass().y, rb->transform()->position().y - 0.5f, 1e-4f);
    s.Steps(200);
    // Both parts rest on the ground: the body's lowest point is at 0.
    EXPECT_NEAR(big->GetComponent<BoxCollider>()->bounds().min().y, 0.f, 0.03f);
    // Both lower faces are at -0.5 in the body's space, so they reach 0 together only when the
    // body lies level.
    EXPECT_NEAR(small->GetComponent<BoxCollider>()->bounds().min().y, 0.f, 0.03f);
}

}  // namespace
