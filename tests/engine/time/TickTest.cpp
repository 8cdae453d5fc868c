/*
 * Checks how one engine tick divides time and orders its work. Systems and components record the
 * steps, deltas or callback names they see, and the tests compare those records after ticking a
 * TestWorld. Systems are registered by address and live on the test's stack, so they are removed
 * before they go out of scope.
 */
#include <gtest/gtest.h>

#include <thread>

#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace {

struct StepCounter : EngineSystem {
    int steps = 0, renders = 0;
    float lastDt = 0;
    void FixedStep(float dt) override {
        ++steps;
        lastDt = dt;
    }
    void Render() override { ++renders; }
};

// Starts at -1, which no delta here equals, so a callback that never ran would show up.
struct DeltaProbe : Component {
    float fixedSeen = -1, frameSeen = -1;
    void FixedUpdate() override { fixedSeen = Time::deltaTime(); }
    void Update() override { frameSeen = Time::deltaTime(); }
};

TEST(EngineTick, FixedStepsFollowScaledTimeAndTheFrameCap) {
    TestWorld w(1.0 / 60.0);
    StepCounter sys;
    w.engine().AddSystem(&sys);
    auto* probe = GameObject::Create("P")->AddComponent<DeltaProbe>();
    w.Frames(60);  // one second
    // One second holds 50 steps of 0.02 s; the tolerance of one allows for a remainder left in the
    // accumulated time.
    EXPECT_NEAR(sys.steps, 50, 1);
    EXPECT_EQ(sys.renders, 60);
    EXPECT_FLOAT_EQ(sys.lastDt, 0.02f);
    EXPECT_FLOAT_EQ(probe->fixedSeen, 0.02f) << "inside a fixed step delta reads as the fixed delta";
    EXPECT_NEAR(probe->frameSeen, 1.f / 60.f, 1e-6f);

    Time::SetTimeScale(0.f);
    int before = sys.steps;
    w.Frames(30);
    EXPECT_EQ(sys.steps, before) << "no fixed steps while paused";
    EXPECT_EQ(Time::deltaTime(), 0.f);

    Time::SetTimeScale(0.5f);
    before = sys.steps;
    w.Frames(60);
    // Sixty frames at half speed give 0.5 s of game time, or 25 steps.
    EXPECT_NEAR(sys.steps - before, 25, 1);

    // A stalled 5 s frame advances the game by the cap only.
    Time::SetTimeScale(1.f);
    double t0 = Time::timeAsDouble(), r0 = Time::realtimeAsDouble();
    before = sys.steps;
    w.Tick(5.0);
    EXPECT_NEAR(Time::timeAsDouble() - t0, Time::maximumDeltaTime(), 1e-5);
    EXPECT_NEAR(Time::realtimeAsDouble() - r0, 5.0, 1e-9);
    // Uncapped, 5 s would need 250 steps; 17 steps cover 0.34 s.
    EXPECT_LE(sys.steps - before, 17);
    // 60 + 30 + 60 + 1 frames: paused and stalled frames count as well.
    EXPECT_EQ(Time::frameCount(), 151u);
    w.engine().RemoveSystem(&sys);
}

TEST(EngineTick, FrameOrderIsFixedThenUpdateSequencesInvokeLateRenderEnd) {
    std::vector<std::string> order;
    TestWorld w;
    struct Sys : EngineSystem {
        std::vector<std::string>* o;
        void BeginFrame() override { o->push_back("begin"); }
        void FixedStep(float) override { o->push_back("physics"); }
        void Render() override { o->push_back("render"); }
        void EndFrame() override { o->push_back("end"); }
    } sys;
    sys.o = &order;
    w.engine().AddSystem(&sys);
    struct C : Component {
        std::vector<std::string>* o;
        void FixedUpdate() override { o->push_back("FixedUpdate"); }
        void Update() override { o->push_back("Update"); }
        void LateUpdate() override { o->push_back("LateUpdate"); }
    };
    auto* go = GameObject::Create("G");
    C* c;
    {
        BuildScope b;
        c = go->AddComponent<C>();
        // The callbacks write through this pointer, which has no initial value, so it must be set
        // before the first tick.
        c->o = &order;
    }
    w.Tick();  // Start happens; first frame
    // Drops the warm-up frame's entries so that the list holds exactly one frame.
    order.clear();
    // Started between ticks, it suspends at NextFrame without logging, then resumes in the
    // measured tick after Update.
    c->StartCoroutine([](std::vector<std::string>& o) -> Task {
        co_await NextFrame();
        o.push_back("sequence");
        co_await WaitForEndOfFrame();
        o.push_back("endOfFrame");
    }(order));
    c->Invoke([&] { order.push_back("invoke"); }, 0.f);
    Ref<GameObject> doomed(GameObject::Create("Doomed"));
    Object::Destroy(doomed.get());
    w.Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"begin", "FixedUpdate", "physics", "Update", "sequence", "invoke",
                                               "LateUpdate", "render", "endOfFrame", "end"}));
    // The Ref is still held here, yet reads null once the tick has carried out the destruction.
    EXPECT_EQ(doomed.get(), nullptr);
    w.engine().RemoveSystem(&sys);
}

TEST(EngineTick, DispatchedWorkRunsOnTheNextFrame) {
    TestWorld w;
    int ran = 0;
    std::thread t([&] { w.engine().Dispatch([&] { ++ran; }); });
    // Joining first ensures the work has been queued, so the zero below shows that Dispatch did
    // not run it on the calling thread.
    t.join();
    EXPECT_EQ(ran, 0);
    w.Tick();
    EXPECT_EQ(ran, 1);
}

}  // namespace
