/*
 * Runs Animator on small clips built in code and checks its state info, the poses it writes, and
 * the events and transitions it raises. A state wraps a clip, the first state added is the one
 * that starts, and Play or a transition switches between them. TestWorld steps 0.02 s per frame,
 * so an expected normalised time is frames × 0.02 divided by the clip length. Because of this, the
 * frame counts, clip lengths and expected values in these tests have to be changed together.
 */
#include "engine/motion/Animator.h"

#include "engine/motion/MotionTestSupport.h"
#include "support/TestWorld.h"

namespace {

// Gives a clip with a length but no tracks or events, which is enough for tests that only look at
// state and time. Callers add the rest before passing it to AddState.
AnimationClip Clip(std::string name, float length, bool loop) {
    AnimationClip c;
    c.name = std::move(name);
    c.length = length;
    c.loop = loop;
    return c;
}

// A car with a door child whose "Open" clip swings it to 45 degrees in 1 s.
struct DoorRig {
    // Members initialise in the order they are declared, so the car has to come before the door
    // that is parented to it and the animator added to it.
    GameObject* car = GameObject::Create("Car");
    GameObject* door = GameObject::Create("door", car->transform());
    Animator* anim = car->AddComponent<Animator>();
    std::vector<std::string> ends;
    DoorRig() {
        // "Closed" is added first, which makes it the starting state and the one that re-enabling
        // returns to.
        anim->AddState("Closed", Clip("Closed", 1.f, true));
        AnimationClip open = Clip("Open", 1.f, false);
        // The track finds its target by the child's name, so "door" must match the object created
        // above.
        open.tracks.push_back({"door", TransformChannel::LocalEulerAngles, {{0.f, {0, 0, 0}}, {1.f, {0, 45, 0}}}});
        anim->AddState("Open", open);
        // The listener captures this, so a rig must stay where it was built while its animator can
        // still raise the end.
        anim->onAnimationEnd.AddListener([this](const std::string& s) { ends.push_back(s); });
    }
    float doorYaw() const { return door->transform()->localEulerAngles().y; }
};

TEST(MotionAnimator, PlaysAKeyframedClipToItsEndAndRaisesTheEndOnce) {
    TestWorld w;
    DoorRig r;
    EXPECT_EQ(r.anim->GetCurrentAnimatorStateInfo(0).name, "Closed") << "starts in the first state";
    r.anim->Play("Open");
    EXPECT_TRUE(r.anim->GetCurrentAnimatorStateInfo(0).IsName("Open"));
    // Play switches the state at once, without waiting for a frame.
    EXPECT_FLOAT_EQ(r.anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
    w.Frames(25);
    // 25 frames are 0.5 s, half of the 1 s clip, and half of 45 degrees is 22.5.
    EXPECT_NEAR(r.doorYaw(), 22.5f, 0.01f);
    EXPECT_NEAR(r.anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    // 25 + 24 = 49 frames, or 0.98 s: one frame short of the end, so nothing may be raised yet.
    w.Frames(24);
    EXPECT_TRUE(r.ends.empty());
    w.Tick();
    EXPECT_EQ(r.ends, std::vector<std::string>{"Open"});
    EXPECT_FLOAT_EQ(r.anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.f) << "exactly 1 at the end";
    w.Frames(25);
    EXPECT_NEAR(r.anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4f) << "keeps counting past the end";
    EXPECT_NEAR(r.doorYaw(), 45.f, 0.01f) << "holds the last pose";
    EXPECT_EQ(r.ends.size(), 1u);

    // Play without a time lets the playing state carry on; with 0 it restarts.
    r.anim->Play("Open");
    EXPECT_GT(r.anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.f);
    r.anim->Play("Open", 0, 0.f);
    EXPECT_FLOAT_EQ(r.anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
    // The restart also writes the first pose at once; no tick has passed since Play.
    EXPECT_NEAR(r.doorYaw(), 0.f, 0.01f);
    w.Frames(50);
    EXPECT_EQ(r.ends.size(), 2u);
    // An unknown name leaves the playing state as it is.
    r.anim->Play("NoSuchState");
    EXPECT_TRUE(r.anim->GetCurrentAnimatorStateInfo(0).IsName("Open"));
}

TEST(MotionAnimator, TransitionsFollowParametersTriggersAndExitTimes) {
    TestWorld w;
    auto* go = GameObject::Create("Character");
    auto* a = go->AddComponent<Animator>();
    a->AddState("Idle", Clip("Idle", 1.f, true));
    a->AddState("Walk", Clip("Walk", 1.f, true));
    a->AddState("OpenDoor", Clip("OpenDoor", 0.5f, false));
    a->AddState("ClimbIn", Clip("ClimbIn", 0.5f, false));
    a->AddState("Dance", Clip("Dance", 1.f, true));
    a->AddTransition({"Idle", "Walk", {{AnimatorConditionMode::Greater, "Speed", 0.1f}}});
    a->AddTransition({"Walk", "Idle", {{AnimatorConditionMode::Less, "Speed", 0.1f}}});
    // Every condition in the list must hold for the transition to fire, as the third and fourth
    // steps below show.
    a->AddTransition({"Idle", "OpenDoor", {{AnimatorConditionMode::Equals, "CarStatus", 1.f}, {AnimatorConditionMode::If, "DriveCar"}}});
    // There are no conditions here; the exit time alone triggers it, and 1 means the end of the
    // clip.
    a->AddTransition({"OpenDoor", "ClimbIn", {}, true, 1.f});
    // An empty source name means the transition can start from any state.
    a->AddTransition({"", "Dance", {{AnimatorConditionMode::If, "Dance"}}});

    // The steps build on each other, each starting in the state and with the parameters the
    // previous one left, so their order matters.
    struct Step {
        const char* what;
        std::function<void()> act;
        int frames;
        const char* state;
    } steps[] = {
        {"float above threshold", [&] { a->SetFloat("Speed", 0.5f); }, 1, "Walk"},
        {"float back below", [&] { a->SetFloat("Speed", 0.f); }, 1, "Idle"},
        {"one condition of two is not enough", [&] { a->SetFloat("CarStatus", 1.f); }, 3, "Idle"},
        {"both conditions", [&] { a->SetBool("DriveCar", true); }, 1, "OpenDoor"},
        {"the exit time has not come", [] {}, 20, "OpenDoor"},
        {"at the clip's end", [] {}, 5, "ClimbIn"},
        {"a trigger from any state", [&] { a->SetTrigger("Dance"); }, 1, "Dance"},
    };
    for (auto& s : steps) {
        s.act();
        // OpenDoor lasts 0.5 s, or 25 frames. The step of 20 frames stops at 0.4 s, still inside
        // it, and the next 5 frames reach the exit time.
        w.Frames(s.frames);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, s.state) << s.what;
    }
    EXPECT_FALSE(a->GetBool("Dance")) << "the transition used the trigger up";
    EXPECT_TRUE(a->GetBool("DriveCar")) << "bools stay set";
    EXPECT_EQ(a->GetInteger("CarStatus"), 1);
    // A parameter that was never set reads as 0.
    EXPECT_FLOAT_EQ(a->GetFloat("Unknown"), 0.f);

    // Any-state transitions never re-enter the playing state, so Dance keeps its time.
    w.Frames(10);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
    // An unused trigger waits for a transition that wants it.
    a->SetBool("DriveCar", false);
    // Set while Dance is already playing. No transition uses it up there, so it is still pending
    // when Play moves to Idle.
    a->SetTrigger("Dance");
    a->Play("Idle");
    w.Tick();
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Dance");
    a->SetTrigger("Dance");
    // Taking the trigger back before a tick sees it means Idle keeps playing.
    a->ResetTrigger("Dance");
    a->Play("Idle");
    w.Tick();
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Idle");
}

TEST(MotionAnimator, LoopingClipsRaiseEventsAndEndsEveryCycle) {
    TestWorld w;
    auto* go = GameObject::Create("Dancer");
    auto* a = go->AddComponent<Animator>();
    std::vector<std::string> log;
    float lastSample = -1.f;
    AnimationClip dance = Clip("Dance", 0.5f, true);
    dance.events = {{0.f, [&] { log.push_back("start"); }}, {0.25f, [&] { log.push_back("step"); }}};
    dance.onSample = [&](float n) { lastSample = n; };
    a->AddState("Dance", dance);
    a->onAnimationEnd.AddListener([&](const std::string&) { log.push_back("end"); });
    w.Frames(50);  // 1 s: two cycles, and the third begins at the very end
    // At a cycle boundary the end is raised before the next start. The third "start" belongs to
    // the cycle that begins at exactly 1 s.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "step", "end", "start", "step", "end", "start"}));
    EXPECT_NEAR(lastSample, 1.f, 1e-4f) << "the end of a cycle shows its last pose";
    w.Frames(5);
    // 5 frames are 0.1 s, a fifth of the 0.5 s clip.
    EXPECT_NEAR(lastSample, 0.2f, 1e-4f);

    // A long frame raises everything it covered, in order.
    log.clear();
    a->Play("Dance", 0, 0.f);
    w.Tick(0.3);  // capped at a third of a second: 0.3 s
    // 0.3 s passes both events but not the 0.5 s end, so no "end" is logged.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "step"}));
}

TEST(MotionAnimator, ClockSpeedAndReenablingRestartFromTheFirstState) {
    // The expected time is 0.5 s × time scale × speed, with the scale left out in unscaled mode.
    // Slow motion gives 0.5 × 0.5 × 2 = 0.5.
    struct Case {
        const char* what;
        float timeScale;
        AnimatorUpdateMode mode;
        float speed;
        float afterHalfSecond;  // normalised time of a 1 s clip
    } cases[] = {
        {"scaled", 1.f, AnimatorUpdateMode::Normal, 1.f, 0.5f},
        {"paused", 0.f, AnimatorUpdateMode::Normal, 1.f, 0.f},
        {"unscaled while paused", 0.f, AnimatorUpdateMode::UnscaledTime, 1.f, 0.5f},
        {"slow motion at double speed", 0.5f, AnimatorUpdateMode::Normal, 2.f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        DoorRig r;
        r.anim->updateMode = c.mode;
        r.anim->speed = c.speed;
        r.anim->Play("Open");
        Time::SetTimeScale(c.timeScale);
        w.Frames(25);
        EXPECT_NEAR(r.anim->GetCurrentAnimatorStateInfo(0).normalizedTime, c.afterHalfSecond, 1e-4f);
    }

    TestWorld w;
    DoorRig r;
    r.anim->Play("Open");
    w.Frames(10);
    r.anim->SetEnabled(false);
    w.Frames(10);
    EXPECT_NEAR(r.anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f) << "a disabled animator stands still";
    // Re-enabling does not resume "Open" at 0.2; it goes back to the first state at time 0.
    r.anim->SetEnabled(true);
    EXPECT_EQ(r.anim->GetCurrentAnimatorStateInfo(0).name, "Closed");
    EXPECT_FLOAT_EQ(r.anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
}

}  // namespace
