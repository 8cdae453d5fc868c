/*
 * Checks tweens, which change an object or a value over time, by counting frames of 0.02 s. A
 * Tween call returns a handle that sets ease, delay, loops and callbacks; the world's frames then
 * advance the tween until it completes, is cancelled or loses its object. Much of the checking is
 * about exact frame counts, so a tween of 1 s must end on its 50th frame. The last test drives the
 * same machinery through a component with an authored path.
 */
#include "engine/motion/Tween.h"
#include "engine/motion/TweenPathAnimation.h"

#include "engine/motion/MotionTestSupport.h"
#include "support/TestWorld.h"

namespace {

// Every kind of tween ends on its target value exactly at its time, completes once,
// and is still short of the end one frame earlier.
TEST(MotionTween, EachKindReachesItsEndAtItsTime) {
    // start receives the object and a float to write to, and returns the handle; checkEnd receives
    // the same object and the float's final value. Tweens of an object ignore the float.
    struct Case {
        const char* name;
        std::function<TweenHandle(GameObject*, float*)> start;
        std::function<void(GameObject*, float)> checkEnd;
    } cases[] = {
        {"Move", [](GameObject* g, float*) { return Tween::Move(g, {10, 0, 0}, 1.f); },
         [](GameObject* g, float) { EXPECT_TRUE(Near(g->transform()->position(), {10, 0, 0})); }},
        {"MoveLocal",
         [](GameObject* g, float*) {
             // Lifts the parent so that local and world targets differ: local (0, 0, 4) must end
             // at world (0, 100, 4).
             g->transform()->parent()->SetPosition({0, 100, 0});
             return Tween::MoveLocal(g, {0, 0, 4}, 1.f);
         },
         [](GameObject* g, float) { EXPECT_TRUE(Near(g->transform()->position(), {0, 100, 4})); }},
        {"Scale", [](GameObject* g, float*) { return Tween::Scale(g, {2, 3, 4}, 1.f); },
         [](GameObject* g, float) { EXPECT_TRUE(Near(g->transform()->localScale(), {2, 3, 4})); }},
        {"Rotate", [](GameObject* g, float*) { return Tween::Rotate(g, {0, 90, 0}, 1.f); },
         [](GameObject* g, float) { EXPECT_TRUE(Near(g->transform()->forward(), Vector3::right())); }},
        {"RotateLocal", [](GameObject* g, float*) { return Tween::RotateLocal(g, {0, 0, 45}, 1.f); },
         [](GameObject* g, float) { EXPECT_NEAR(g->transform()->localEulerAngles().z, 45.f, 0.01f); }},
        {"RotateAround two and a half turns", [](GameObject* g, float*) { return Tween::RotateAround(g, Vector3::up(), 900.f, 1.f); },
         [](GameObject* g, float) { EXPECT_TRUE(Near(g->transform()->forward(), Vector3::back())); }},
        {"Value",
         [](GameObject* g, float* v) { return Tween::Value(g, 5.f, -5.f, 1.f, [v](float x) { *v = x; }); },
         [](GameObject*, float v) { EXPECT_FLOAT_EQ(v, -5.f); }},
        {"MovePath", [](GameObject* g, float*) { return Tween::MovePath(g, {{0, 0, 5}, {5, 0, 5}, {5, 0, 0}}, 1.f); },
         [](GameObject* g, float) { EXPECT_TRUE(Near(g->transform()->position(), {5, 0, 0})); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        auto* parent = GameObject::Create("Parent");
        auto* go = GameObject::Create("Thing", parent->transform());
        float value = 0.f;
        int completions = 0;
        TweenHandle h = c.start(go, &value);
        h.OnComplete([&] { ++completions; });
        // One frame short of the 50 that make up 1 s, so a tween that ends early is caught here.
        w.Frames(49);
        EXPECT_TRUE(h.IsActive());
        EXPECT_EQ(completions, 0);
        w.Tick();
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(completions, 1);
        c.checkEnd(go, value);
        // Frames past the end would show a second completion.
        w.Frames(10);
        EXPECT_EQ(completions, 1);
    }
}

TEST(MotionTween, EaseShapesTheWayBetweenTheEnds) {
    struct Case {
        const char* name;
        std::function<void(TweenHandle&)> ease;
        // At t = 0.5, in quad gives 0.5² = 0.25 and out quad 1 - 0.5² = 0.75; the curve has a key
        // there with the value 0.9.
        float atHalfTime;  // fraction of the way covered after 0.5 of 1 s
    } cases[] = {
        {"linear", [](TweenHandle&) {}, 0.5f},
        {"in quad", [](TweenHandle& h) { h.SetEase(Ease::InQuad); }, 0.25f},
        {"out quad", [](TweenHandle& h) { h.SetEase(Ease::OutQuad); }, 0.75f},
        {"curve", [](TweenHandle& h) { h.SetEase(AnimationCurve{{0, 0}, {0.5f, 0.9f}, {1, 1}}); }, 0.9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        auto* go = GameObject::Create("G");
        TweenHandle h = Tween::Move(go, {100, 0, 0}, 1.f);
        // The tween already exists, but no frame has run yet, so the ease shapes it from the
        // beginning.
        c.ease(h);
        w.Frames(25);
        EXPECT_NEAR(go->transform()->position().x, 100.f * c.atHalfTime, 0.5f);
        w.Frames(25);
        EXPECT_FLOAT_EQ(go->transform()->position().x, 100.f);
    }
}

TEST(MotionTween, DelayWaitsThenStartsFromWhereTheObjectIsThen) {
    TestWorld w;
    auto* go = GameObject::Create("G");
    bool done = false;
    Tween::Move(go, {10, 0, 0}, 1.f).SetDelay(0.5f).OnComplete([&] { done = true; });
    w.Frames(10);
    EXPECT_EQ(go->transform()->position(), Vector3::zero()) << "nothing moves during the delay";
    go->transform()->SetPosition({0, 0, 6});  // moved by something else meanwhile
    // The first 15 frames finish the 25 of the delay, and the other 25 are half of the move. Half
    // way from (0, 0, 6) to (10, 0, 0) is (5, 0, 3).
    w.Frames(15 + 25);
    EXPECT_TRUE(Near(go->transform()->position(), {5, 0, 3})) << "half way from the spot it had when the delay ended";
    // Frame 74 of 75, so completion must still be pending.
    w.Frames(24);
    EXPECT_FALSE(done);
    w.Tick();
    EXPECT_TRUE(done) << "delay 0.5 s + 1 s = 75 frames";
}

TEST(MotionTween, ScaledTweensFollowTheTimeScaleUnlessTheyIgnoreIt) {
    struct Case {
        float timeScale;
        bool ignore;
        // At half speed a 1 s tween needs 100 frames. With ignore set, scales of 0 and 2 both give
        // 50, the count at normal speed.
        int framesToFinish;  // -1: never within the test
    } cases[] = {{1.f, false, 50}, {0.5f, false, 100}, {0.f, false, -1}, {0.f, true, 50}, {2.f, true, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " ignore " << c.ignore);
        TestWorld w;
        Time::SetTimeScale(c.timeScale);
        auto* go = GameObject::Create("G");
        TweenHandle h = Tween::Move(go, {1, 0, 0}, 1.f).SetIgnoreTimeScale(c.ignore);
        int frames = 0;
        // The cap ends the loop for the paused case, whose tween stays active; that outcome is
        // reported as -1.
        while (h.IsActive() && frames < 300) {
            w.Tick();
            ++frames;
        }
        EXPECT_EQ(h.IsActive() ? -1 : frames, c.framesToFinish);
        if (c.framesToFinish < 0) {
            EXPECT_EQ(go->transform()->position(), Vector3::zero()) << "paused: stands still";
        }
    }
}

TEST(MotionTween, CancelStopsWithoutCompletingAndByObjectOnlyThatObject) {
    TestWorld w;
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    int completions = 0;
    TweenHandle moveA = Tween::Move(a, {10, 0, 0}, 1.f).OnComplete([&] { ++completions; });
    Tween::Scale(a, {2, 2, 2}, 1.f).OnComplete([&] { ++completions; });
    TweenHandle moveB = Tween::Move(b, {10, 0, 0}, 1.f).OnComplete([&] { ++completions; });
    w.Frames(10);
    EXPECT_TRUE(Tween::IsTweening(a));
    EXPECT_EQ(Tween::Count(), 3);
    const Vector3 stoppedAt = a->transform()->position();
    // The result is the number of tweens ended: the move and the scale of A, but not the move of
    // B.
    EXPECT_EQ(Tween::Cancel(a), 2);
    w.Frames(50);
    EXPECT_EQ(a->transform()->position(), stoppedAt) << "a cancelled tween leaves the object where it was";
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_FALSE(moveA.IsActive());
    EXPECT_TRUE(Near(b->transform()->position(), {10, 0, 0}));
    EXPECT_EQ(completions, 1) << "only B's tween completed";

    // Its target is the origin, away from where A was stopped, and it gets cancelled after 5 of
    // its 50 frames.
    TweenHandle again = Tween::Move(a, {0, 0, 0}, 1.f).OnComplete([&] { ++completions; });
    w.Frames(5);
    again.Cancel();
    again.Cancel();  // harmless twice, and on a finished handle
    // B's tween finished long ago, so its handle refers to nothing live; the call must change
    // neither the count nor the completions.
    moveB.Cancel();
    w.Frames(60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tween::Count(), 0);
}

TEST(MotionTween, DestroyedObjectOrOwnerEndsItsTweens) {
    TestWorld w;
    auto* go = GameObject::Create("G");
    auto* owner = GameObject::Create("Owner");
    int values = 0, completions = 0;
    TweenHandle move = Tween::Move(go, {1, 0, 0}, 1.f).OnComplete([&] { ++completions; });
    TweenHandle value = Tween::Value(owner, 0.f, 1.f, 1.f, [&](float) { ++values; }).OnComplete([&] { ++completions; });
    int ownerless = 0;
    // Value accepts a null owner and runs on its own, unlike Move, which needs an object to act
    // on.
    Tween::Value(nullptr, 0.f, 1.f, 0.2f, [&](float) { ++ownerless; });
    w.Frames(5);
    Object::Destroy(go);
    Object::Destroy(owner);
    // A frame passes before the calls are counted, so the count is taken with the destruction
    // already handled.
    w.Tick();
    const int seen = values;
    w.Frames(60);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_EQ(values, seen) << "no calls into a destroyed owner";
    EXPECT_EQ(completions, 0);
    // 0.2 s is 10 frames with one call in each; starting the tween makes no extra call.
    EXPECT_EQ(ownerless, 10) << "a tween without owner runs to its end";
}

TEST(MotionTween, LoopsRepeatOrPingPongAndOnlyTheLastCycleCompletes) {
    struct Case {
        int cycles;
        LoopType type;
        int framesToFinish;  // 0.2 s cycles; -1 never
        // An even number of ping-pong cycles ends back at the start, 0, and an odd number at the
        // target, 1. The endless case never reads this value.
        float endX;
    } cases[] = {
        {3, LoopType::Restart, 30, 1.f},
        {2, LoopType::PingPong, 20, 0.f},
        {3, LoopType::PingPong, 30, 1.f},
        {-1, LoopType::Restart, -1, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cycles " << c.cycles);
        TestWorld w;
        auto* go = GameObject::Create("G");
        int completions = 0;
        TweenHandle h = Tween::Move(go, {1, 0, 0}, 0.2f).SetLoops(c.cycles, c.type).OnComplete([&] { ++completions; });
        // Each cycle lasts 10 frames, so 15 is one and a half. Restart is then going up from 0 and
        // ping-pong coming down from 1, and both are at 0.5.
        w.Frames(15);
        EXPECT_NEAR(go->transform()->position().x, 0.5f, 1e-3f) << "half way through the second cycle, either way";
        int frames = 15;
        // Bounds the wait for the endless case, which is then reported as -1.
        while (h.IsActive() && frames < 500) {
            w.Tick();
            ++frames;
        }
        EXPECT_EQ(h.IsActive() ? -1 : frames, c.framesToFinish);
        if (c.framesToFinish > 0) {
            // Three cycles still give a single completion, so the callback belongs to the tween
            // and not to the cycle.
            EXPECT_EQ(completions, 1);
            EXPECT_NEAR(go->transform()->position().x, c.endX, 1e-5f);
        }
    }
}

// Starts a tween from its first Update; it runs before the runner in the frame.
class TweenStarter : public Component {
public:
    int frame = 0;
    // Holds the value of frame at the moment of completion; 0 means that the tween has not
    // completed.
    int doneAt = 0;
    void Update() override {
        ++frame;
        // The callback writes through this component, so the component has to outlive the tween or
        // be destroyed with the object that the tween is bound to.
        if (frame == 1) Tween::Move(gameObject(), {1, 0, 0}, 1.f).OnComplete([this] { doneAt = frame; });
    }
};

TEST(MotionTween, TweenStartedDuringAFrameTakesItsFullTimeWhateverTheUpdateOrder) {
    TestWorld w;
    auto* early = GameObject::Create("Early")->AddComponent<TweenStarter>();
    Tween::Value(nullptr, 0.f, 1.f, 0.01f, [](float) {});  // the runner now updates after `early`
    w.Frames(60);
    // The runner still updates in frame 1, after the tween was made. If that partial frame
    // counted, the tween would end on frame 50; it must start counting on frame 2 and end on 51.
    EXPECT_EQ(early->doneAt, 51) << "started in frame 1, 50 frames of its own";
}

TEST(MotionTween, TweenStartedFromACompletionTakesItsFullTime) {
    TestWorld w;
    auto* go = GameObject::Create("G");
    int frame = 0, secondDoneAt = 0;
    // The second tween is created while the runner is handling the first one's completion, so
    // starting a tween from inside a callback has to work.
    Tween::Move(go, {1, 0, 0}, 0.5f).OnComplete([&] {
        Tween::Move(go, {1, 1, 0}, 0.5f).OnComplete([&] { secondDoneAt = frame; });
    });
    for (frame = 1; frame <= 60 && !secondDoneAt; ++frame) w.Tick();
    // The first tween ends on frame 25 and the second takes frames 26 to 50. An answer of 49 would
    // mean that it had also been advanced in the frame that created it.
    EXPECT_EQ(secondDoneAt, 50);
    EXPECT_TRUE(Near(go->transform()->position(), {1, 1, 0}));
}

TEST(MotionTween, PathTweenTravelsEvenlyAndCanFaceAlongThePath) {
    TestWorld w;
    auto* go = GameObject::Create("Plane");
    // A straight 20 m run in two unequal legs: half the time is half the distance.
    Tween::MovePath(go, {{0, 0, 5}, {0, 0, 20}}, 2.f).SetOrientToPath();
    w.Frames(50);
    // The path runs from the object's place at the origin, so its legs are 5 m and 15 m. Sharing
    // the time equally between legs would put the plane at 5 m after one second instead of 10.
    EXPECT_NEAR(go->transform()->position().z, 10.f, 0.2f);
    EXPECT_TRUE(Near(go->transform()->forward(), Vector3::forward(), 1e-2f));
    w.Frames(50);
    EXPECT_TRUE(Near(go->transform()->position(), {0, 0, 20}));
}

TEST(MotionTween, WithoutAnObjectThereIsNothingToMove) {
    TestWorld w;
    // Move still returns a handle, an inactive one, so a chain of setters on it needs no null
    // check.
    TweenHandle h = Tween::Move(nullptr, {1, 1, 1}, 1.f).SetEase(Ease::OutBack).OnComplete([] {});
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Tween::Count(), 0);
    EXPECT_EQ(Tween::Cancel(nullptr), 0);
}

}  // namespace

namespace {

TEST(MotionTweenPathAnimation, FliesItsAuthoredPathOnStartAndRaisesItsEvent) {
    TestWorld w;
    auto* plane = GameObject::Create("Plane");
    auto* anim = plane->AddComponent<TweenPathAnimation>();
    anim->points = {{0, 10, 10}, {0, 0, 20}};
    // The delay of 0.2 s adds 10 frames to the 50 of the flight.
    anim->duration = 1.f;
    anim->delay = 0.2f;
    int ends = 0;
    anim->onComplete.AddListener([&] { ++ends; });
    w.Frames(2);
    // Frame 2 is still inside the delay, and waiting counts as playing.
    EXPECT_TRUE(anim->isPlaying());
    w.Frames(10 + 50 - 2);  // Start runs in frame 1, the tween from frame 2
    EXPECT_EQ(ends, 0);
    w.Frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Near(plane->transform()->position(), {0, 0, 20}));

    // Stopped half way: no event. A destroyed component is never called back.
    plane->transform()->SetPosition({0, 0, 0});
    anim->Play();
    // Ten frames of delay and 20 of flight, so the stop comes while the plane is under way.
    w.Frames(30);
    anim->Stop();
    w.Frames(60);
    EXPECT_EQ(ends, 1);
    anim->Play();
    // Destroys the component but not the plane, so the object being tweened lives on and cannot be
    // what ends the tween. The 80 frames that follow outlast the 60 of a full run.
    Object::Destroy(anim);
    w.Frames(80);
    EXPECT_EQ(ends, 1);
}

}  // namespace
