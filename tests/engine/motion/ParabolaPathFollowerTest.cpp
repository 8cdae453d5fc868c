/*
 * Flies an object along parabolas laid through marker transforms and checks where it is on given
 * frames. FollowParabola reads the markers, places the object at the first one and raises onStart;
 * each world frame then advances the flight by 0.02 s until it lands and raises onComplete. The
 * tests cover timing by duration or by speed, chained arcs, freezing, time curves, restarting and
 * stopping, and handing a physics body over to the arc and back.
 */
#include "engine/motion/ParabolaPathFollower.h"

#include "engine/motion/MotionTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace {

// A follower whose arc markers sit under a root, carrying a separate object.
template <class Follower = ParabolaPathFollower>
struct ArcRig {
    // These initialisers already create objects, so a test declares its TestWorld before the rig.
    GameObject* root = GameObject::Create("ParabolaRoot");
    GameObject* car = GameObject::Create("Car");
    Follower* follower = GameObject::Create("Jump")->AddComponent<Follower>();
    int starts = 0, completes = 0;
    explicit ArcRig(std::initializer_list<Vector3> markers) {
        // Markers become children of the root in list order, and that order is the order of the
        // path.
        for (Vector3 p : markers) GameObject::Create("m", root->transform())->transform()->SetPosition(p);
        follower->ParabolaRoot = root->transform();
        follower->Player = car;
        // Both listeners count through this rig's address, so it must not move while the follower
        // can still raise events.
        follower->onStart.AddListener([this] { ++starts; });
        follower->onComplete.AddListener([this] { ++completes; });
    }
    Vector3 pos() const { return car->transform()->position(); }
};

TEST(MotionParabolaPathFollower, LandsAtTheEndAtItsDurationThroughThePeak) {
    TestWorld w;
    ArcRig<> r({{0, 0, 0}, {0, 8, 20}, {0, 0, 40}});
    r.follower->duration = 2.f;
    r.follower->FollowParabola();
    EXPECT_TRUE(Near(r.pos(), {0, 0, 0})) << "placed at the first point at once";
    EXPECT_EQ(r.starts, 1);
    EXPECT_FLOAT_EQ(r.follower->totalTime(), 2.f);
    // A flight of 2 s takes 100 frames. Stopping at 99 proves that it does not land early; the
    // single Tick after the loop lands it.
    for (int frame = 1; frame <= 99; ++frame) {
        w.Tick();
        ASSERT_TRUE(r.follower->Animation) << "frame " << frame;
        EXPECT_NEAR(r.follower->timeRemaining(), 2.f - frame * 0.02f, 1e-4f);
        if (frame == 25) {
            // At u = 0.25 the height is 4 × 8 × 0.25 × 0.75 = 6, and z is 0.25 × 40 = 10.
            EXPECT_TRUE(Near(r.pos(), {0, 6, 10})) << "a parabola: 3/4 of the height at 1/4 of the way";
        }
        if (frame == 50) {
            EXPECT_TRUE(Near(r.pos(), {0, 8, 20})) << "at the peak half way";
        }
    }
    EXPECT_EQ(r.completes, 0);
    w.Tick();
    EXPECT_FALSE(r.follower->Animation);
    EXPECT_EQ(r.completes, 1);
    EXPECT_TRUE(Near(r.pos(), {0, 0, 40}));
    EXPECT_FLOAT_EQ(r.follower->timeRemaining(), 0.f);
    EXPECT_FLOAT_EQ(r.follower->progress(), 1.f);
    // After landing the clock is parked at the largest float, so elapsed time must not be computed
    // from it; timeRemaining and progress still give 0 and 1.
    EXPECT_EQ(r.follower->animationTime, std::numeric_limits<float>::max());
    w.Frames(10);
    EXPECT_EQ(r.completes, 1);
}

TEST(MotionParabolaPathFollower, SpeedSetsTheTimeAndChainedArcsShareItByLength) {
    TestWorld w;
    // Two flat arcs (peak height 0 makes them straight): 30 m, then 10 m, at 20 m/s.
    ArcRig<> r({{0, 0, 0}, {0, 0, 15}, {0, 0, 30}, {0, 0, 35}, {0, 0, 40}});
    r.follower->Speed = 20.f;
    r.follower->FollowParabola();
    // No duration is set here, so the speed decides: (30 + 10) m / 20 m/s = 2 s.
    EXPECT_NEAR(r.follower->totalTime(), 2.f, 1e-4f);
    int switchFrame = 0;
    for (int frame = 1; frame <= 100 && r.follower->Animation; ++frame) {
        w.Tick();
        // A flag that stayed up for a second frame would find switchFrame already set and fail the
        // check inside.
        if (r.follower->nextParbola) {
            EXPECT_EQ(switchFrame, 0) << "the switch of arcs is flagged for one frame";
            switchFrame = frame;
        }
    }
    EXPECT_EQ(switchFrame, 75) << "30 of 40 m: the second arc starts at 1.5 s";
    EXPECT_EQ(r.follower->segmentIndex(), 1);
    EXPECT_TRUE(Near(r.pos(), {0, 0, 40}));

    // A lone last marker adds a straight leg; too few markers start nothing.
    ArcRig<> tail({{0, 0, 0}, {0, 5, 5}, {0, 0, 10}, {0, 0, 20}});
    tail.follower->duration = 1.f;
    // The first three markers form the arc, and the fourth adds the leg from z = 10 to z = 20.
    // Both fit into the one second.
    tail.follower->FollowParabola();
    w.Frames(50);
    EXPECT_TRUE(Near(tail.pos(), {0, 0, 20}));
    ArcRig<> bare({{1, 2, 3}});
    bare.follower->FollowParabola();
    EXPECT_FALSE(bare.follower->Animation);
    EXPECT_EQ(bare.starts, 0);
    EXPECT_TRUE(w.log().Contains("needs at least two markers"));
}

// What a jump sequence does: end its slow motion a set time before the landing,
// and freeze the flight while the run has failed.
class TimedJump : public ParabolaPathFollower {
public:
    float leadTime = 0.5f;
    // Zero means not yet. The frame counter is raised before it is stored, so a real value is at
    // least 1.
    int endedJumpAtFrame = 0;
    int frame = 0;
    bool frozen = false;

protected:
    bool CanAdvance() const override { return !frozen; }
    void OnArcFrame() override {
        // This hook runs on frozen frames too, so the counter measures frames since the start and
        // not flight time.
        ++frame;
        // The slack absorbs rounding in the summed frame times, which could otherwise push the hit
        // to the next frame.
        if (!endedJumpAtFrame && timeRemaining() <= leadTime + 1e-4f) endedJumpAtFrame = frame;
    }
};

TEST(MotionParabolaPathFollower, RemainingTimeLetsAJumpEndEarlyAndAHookFreezesTheFlight) {
    TestWorld w;
    ArcRig<TimedJump> r({{0, 0, 0}, {0, 4, 10}, {0, 0, 20}});
    r.follower->duration = 1.f;
    r.follower->FollowParabola();
    w.Frames(10);
    const Vector3 at = r.pos();
    r.follower->frozen = true;
    w.Frames(30);
    EXPECT_TRUE(Near(r.pos(), at));
    EXPECT_NEAR(r.follower->timeRemaining(), 0.8f, 1e-4f);
    r.follower->frozen = false;
    // Flight time so far is 10 frames, so these 40 complete the 50 of a 1 s arc. The lead time is
    // reached 15 frames in, on frame 10 + 30 + 15 = 55.
    w.Frames(40);
    EXPECT_EQ(r.follower->endedJumpAtFrame, 30 + 25) << "0.5 s before the end of a 1 s arc, frozen 30 frames";
    EXPECT_EQ(r.completes, 1);
}

TEST(MotionParabolaPathFollower, SpeedCurveBendsTimeNotThePathAndAutostartRuns) {
    TestWorld w;
    ArcRig<> r({{0, 0, 0}, {0, 10, 10}, {0, 0, 20}});
    r.follower->duration = 1.f;
    r.follower->speedCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    r.follower->Autostart = true;
    w.Tick();  // Start runs the arc; the same frame's Update advances it
    EXPECT_EQ(r.starts, 1);
    // Twelve frames have now run, 0.24 s. Linear pace would be at 4.8 m, and the bound below is
    // 70% of that, 3.36 m.
    w.Frames(11);
    float z = r.pos().z;
    EXPECT_LT(z, 0.7f * 20.f * 0.24f) << "slow off the ramp: well short of the linear pace after 0.24 s";
    float u = z / 20.f;
    // The height is worked out from the distance covered, not from the time, so this holds however
    // the curve bends the clock.
    EXPECT_NEAR(r.pos().y, 40.f * u * (1.f - u), 1e-2f) << "still on the arc";
    w.Frames(38);
    EXPECT_EQ(r.completes, 1);
    EXPECT_TRUE(Near(r.pos(), {0, 0, 20}));

    // Following again restarts from the first point, rebuilding a moved arc.
    r.root->transform()->SetPosition({100, 0, 0});
    r.follower->FollowParabola();
    EXPECT_TRUE(Near(r.pos(), {100, 0, 0}));
    EXPECT_TRUE(r.follower->Animation);
    EXPECT_NEAR(r.follower->timeRemaining(), 1.f, 1e-6f);
    r.follower->Stop();
    // Sixty frames outlast the 1 s arc, so a flight that was still running would have raised the
    // count to 2.
    w.Frames(60);
    EXPECT_EQ(r.completes, 1) << "a stopped arc does not complete";
}

TEST(MotionParabolaPathFollower, CarriesABodyWithoutSpinAndLandsItWithTheArcsMomentum) {
    struct Case {
        bool reduce;
        float landingSpeedFactor;
    } cases[] = {{false, 1.f}, {true, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reduce ? "reduced" : "kept");
        TestWorld w;
        PhysicsWorld physics;
        ArcRig<> r({{0, 2, 0}, {0, 10, 20}, {0, 2, 40}});
        r.car->AddComponent<BoxCollider>();
        auto* rb = r.car->AddComponent<Rigidbody>();
        // A constraint of the body's own, set before the flight, shows that landing restores the
        // earlier set and does not just clear the rotation freeze.
        rb->SetConstraints(RigidbodyConstraints::FreezePositionX);
        r.follower->duration = 2.f;
        r.follower->reduceVelocity = c.reduce;
        // Set in both cases, but it divides the landing velocity just when reduceVelocity is on:
        // 20 and -16 become 10 and -8.
        r.follower->velocityReducer = 2.f;
        // Without the rotation freeze this spin would carry on during the flight and turn the car
        // away from its heading.
        rb->SetAngularVelocity({0, 3, 0});
        r.follower->FollowParabola();
        const Quaternion heading = r.car->transform()->rotation();
        w.Frames(50);
        EXPECT_TRUE(rb->freezeRotation());
        EXPECT_TRUE(Near(r.pos(), {0, 10, 20}, 1e-2f)) << "gravity does not pull it off the arc";
        w.Frames(50);
        EXPECT_EQ(r.completes, 1);
        EXPECT_LT(Quaternion::Angle(r.car->transform()->rotation(), heading), 0.5f) << "no spin in flight";
        EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezePositionX) << "its own constraints are back";
        // The arc lands going 20 m/s ahead and 16 m/s down (4 × 8 m of rise over 2 s).
        Vector3 v = rb->velocity();
        EXPECT_NEAR(v.z, 20.f * c.landingSpeedFactor, 0.5f);
        EXPECT_NEAR(v.y, -16.f * c.landingSpeedFactor, 0.5f);
    }
}

}  // namespace
