/*
 * Checks when sequences and delayed calls started on a component resume, pause and stop. Each test
 * builds its own TestWorld, starts sequences on a Host and steps frames by hand, so elapsed game
 * time is the frame count times 0.02 s. The sequences write into the test's locals through
 * references, and the expectations read those locals between frames.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

struct Host : Component {};

// Waits before it counts, so starting it adds nothing and n equals the number of finished waits.
// The loop has no exit; it ends only when its owner stops it.
Task CountScaled(int& n, float every) {
    for (;;) {
        co_await WaitForSeconds(every);
        ++n;
    }
}
Task CountRealtime(int& n, float every) {
    for (;;) {
        co_await WaitForSecondsRealtime(every);
        ++n;
    }
}

TEST(EngineSequences, RunAtOnceToTheFirstWaitThenResumeOnTheirClock) {
    TestWorld w;  // 0.02 s frames
    auto* host = GameObject::Create("H")->AddComponent<Host>();
    int scaled = 0, real = 0;
    std::vector<std::string> steps;
    // The lambda captures nothing and takes the vector as a parameter: parameters live in the
    // coroutine's frame, while captures would die with the temporary lambda at the end of this
    // statement.
    host->StartCoroutine([](std::vector<std::string>& s) -> Task {
        s.push_back("begin");
        co_await NextFrame();
        s.push_back("next");
        co_await WaitForSeconds(0.1f);
        s.push_back("scaled");
    }(steps));
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
    host->StartCoroutine(CountScaled(scaled, 0.1f));
    host->StartCoroutine(CountRealtime(real, 0.1f));
    w.Tick();
    EXPECT_EQ(steps.back(), "next");
    // Eleven frames make 0.22 s, so the 0.1 s counters have passed 0.1 and 0.2 but not 0.3.
    w.Frames(10);  // 0.2 s more
    EXPECT_EQ(steps.back(), "scaled");
    EXPECT_EQ(scaled, 2);
    EXPECT_EQ(real, 2);
    // Paused: scaled waits stand still, real-time waits go on.
    Time::SetTimeScale(0.f);
    // Real time reaches 0.42 s, giving four real-time waits, while scaled time stays at 0.22 s.
    w.Frames(10);
    EXPECT_EQ(scaled, 2);
    EXPECT_EQ(real, 4);
    Time::SetTimeScale(1.f);
    w.Frames(10);
    EXPECT_EQ(scaled, 4);
}

TEST(EngineSequences, DeactivationStopsSequencesButDelayedCallsSurvive) {
    TestWorld w;
    auto* go = GameObject::Create("H");
    auto* host = go->AddComponent<Host>();
    int ticks = 0, invoked = 0;
    host->StartCoroutine(CountScaled(ticks, 0.02f));
    host->Invoke([&] { ++invoked; }, 0.2f);
    w.Frames(2);
    EXPECT_EQ(ticks, 2);
    go->SetActive(false);
    // With the first two frames this makes 0.44 s, well past the 0.2 s delay, so the call comes
    // due while the object is inactive.
    w.Frames(20);
    EXPECT_EQ(ticks, 2) << "a deactivated object's sequences stop for good";
    EXPECT_EQ(invoked, 1) << "delayed calls survive deactivation";
    go->SetActive(true);
    w.Frames(5);
    EXPECT_EQ(ticks, 2);
    // Starting on an inactive object does nothing and warns.
    go->SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(CountScaled(ticks, 0.02f)));
    EXPECT_TRUE(w.log().Contains("inactive"));
}

TEST(EngineSequences, DisablingTheComponentKeepsItsSequences) {
    TestWorld w;
    auto* host = GameObject::Create("H")->AddComponent<Host>();
    int ticks = 0;
    host->StartCoroutine(CountScaled(ticks, 0.02f));
    host->SetEnabled(false);
    w.Frames(3);
    EXPECT_EQ(ticks, 3);
}

TEST(EngineSequences, DestructionStopsSequencesAndDelayedCalls) {
    TestWorld w;
    auto* go = GameObject::Create("H");
    auto* host = go->AddComponent<Host>();
    int ticks = 0, invoked = 0;
    host->StartCoroutine(CountScaled(ticks, 0.02f));
    host->Invoke([&] { ++invoked; }, 0.1f);
    // The call would come due within the 20 frames, so zero shows it was dropped. The bound on
    // ticks tolerates one last resume around the destruction.
    Object::Destroy(go);
    w.Frames(20);
    EXPECT_EQ(invoked, 0);
    EXPECT_LE(ticks, 1);
}

TEST(EngineSequences, StopCoroutineCancelInvokeAndRepeating) {
    TestWorld w;
    auto* host = GameObject::Create("H")->AddComponent<Host>();
    int a = 0, b = 0, rep = 0, once = 0;
    Coroutine ca = host->StartCoroutine(CountScaled(a, 0.02f));
    host->StartCoroutine(CountScaled(b, 0.02f));
    host->InvokeRepeating([&] { ++rep; }, 0.f, 0.1f);
    w.Frames(5);
    host->StopCoroutine(ca);
    w.Frames(5);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 10);
    // Ten frames are 0.2 s: calls at 0 and 0.1 are certain, the one at 0.2 sits on the boundary,
    // hence a lower bound.
    EXPECT_GE(rep, 2);
    EXPECT_TRUE(host->IsInvoking());
    // Must come before the new Invoke, which it would otherwise cancel too. The later
    // StopAllCoroutines leaves that Invoke pending, so once still reaches 1.
    host->CancelInvoke();
    int repAtCancel = rep;
    host->Invoke([&] { ++once; }, 0.05f);
    host->StopAllCoroutines();
    w.Frames(20);
    EXPECT_EQ(rep, repAtCancel);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(b, 10);
}

TEST(EngineSequences, WaitUntilFixedUpdateEndOfFrameAndNestedTasks) {
    TestWorld w;
    auto* host = GameObject::Create("H")->AddComponent<Host>();
    bool flag = false;
    std::vector<std::string> order;
    auto inner = [](std::vector<std::string>& o) -> Task {
        o.push_back("inner");
        co_await WaitForFixedUpdate();
        o.push_back("inner-fixed");
    };
    // The inner lambda is passed by value, so the copy lives in this coroutine's frame across its
    // waits.
    host->StartCoroutine([](bool& f, std::vector<std::string>& o, decltype(inner) in) -> Task {
        co_await WaitUntil([&f] { return f; });
        o.push_back("until");
        co_await in(o);
        o.push_back("after-inner");
        co_await WaitForEndOfFrame();
        o.push_back("end-of-frame");
    }(flag, order, inner));
    w.Frames(3);
    EXPECT_TRUE(order.empty());
    flag = true;
    // The awaited inner task starts at once, but this frame's fixed step has already run, so it
    // waits for the next one.
    w.Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"until", "inner"}));
    // The fixed step finishes the inner task, which resumes the outer one in time for the same
    // frame's end.
    w.Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"until", "inner", "inner-fixed", "after-inner", "end-of-frame"}));
}

TEST(EngineSequences, RealtimeWaitsRunWhilePausedAndScaledOnesDoNot) {
    TestWorld w;
    auto* host = GameObject::Create("H")->AddComponent<Host>();
    Time::SetTimeScale(0.f);
    bool realDone = false, scaledDone = false;
    host->StartCoroutine([](bool& d) -> Task {
        co_await WaitForSecondsRealtime(1.5f);
        d = true;
    }(realDone));
    host->StartCoroutine([](bool& d) -> Task {
        co_await WaitForSeconds(0.1f);
        d = true;
    }(scaledDone));
    // 74 frames are 1.48 s and 76 are 1.52 s, so rounding at exactly 1.5 s cannot decide the
    // result.
    w.Frames(74);
    EXPECT_FALSE(realDone);
    w.Frames(2);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    EXPECT_EQ(Time::deltaTime(), 0.f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.02f, 1e-6f);
}

}  // namespace
