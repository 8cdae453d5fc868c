/*
 * Checks that AutoMoveAndRotate moves and turns an object at a rate per second, in its own or the
 * world's axes, on scaled or real time. Each run lasts 50 frames of 0.02 s, one second, so the
 * result can be compared with the rate itself.
 */
#include "engine/motion/AutoMoveAndRotate.h"

#include "engine/motion/MotionTestSupport.h"
#include "support/TestWorld.h"

namespace {

TEST(MotionAutoMoveAndRotate, MovesAndTurnsAtItsRatesInItsSpaceAndClock) {
    struct Case {
        const char* what;
        Space moveSpace;
        float timeScale;
        bool ignore;
        // The rate is 10 units per second, so a scale of 0.5 gives 5 and a scale of 0 gives 0,
        // unless the time scale is ignored.
        Vector3 afterOneSecond;
    } cases[] = {
        // The object faces +X: "forward" in its own axes is world +X.
        {"own axes", Space::Self, 1.f, false, {10, 0, 0}},
        {"world axes", Space::World, 1.f, false, {0, 0, 10}},
        {"slow motion", Space::World, 0.5f, false, {0, 0, 5}},
        {"paused", Space::World, 0.f, false, {0, 0, 0}},
        {"paused but on real time", Space::World, 0.f, true, {0, 0, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        auto* go = GameObject::Create("Plane");
        go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
        auto* m = go->AddComponent<AutoMoveAndRotate>();
        m->moveUnitsPerSecond = {{0, 0, 10}, c.moveSpace};
        m->ignoreTimescale = c.ignore;
        Time::SetTimeScale(c.timeScale);
        w.Frames(50);
        EXPECT_TRUE(Near(go->transform()->position(), c.afterOneSecond, 1e-3f));
    }

    TestWorld w;
    auto* go = GameObject::Create("Sign");
    auto* m = go->AddComponent<AutoMoveAndRotate>();
    m->rotateDegreesPerSecond = {{0, 90, 0}, Space::World};
    w.Frames(50);
    // A quarter turn about Y takes forward from +Z to +X.
    EXPECT_TRUE(Near(go->transform()->forward(), Vector3::right(), 1e-3f));
    m->SetEnabled(false);
    // Had it kept turning, another second would leave it facing -Z, so the same direction proves
    // it stopped.
    w.Frames(50);
    EXPECT_TRUE(Near(go->transform()->forward(), Vector3::right(), 1e-3f)) << "switched off, it stops";
}

}  // namespace
