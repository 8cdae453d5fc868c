/*
 * Checks how keys, stick, pointer motion, virtual axes and the tilt sensor become axis values. The
 * tests feed raw input to an InputWorld, run frames where a value builds up over time, and read
 * the result through the static Input functions. Keyboard axes ramp by 0.06 a frame, while stick
 * and scripted values apply as soon as they are set. Where several sources share an axis, the one
 * furthest from zero wins.
 */
#include <gtest/gtest.h>

#include "engine/input/InputRouting.h"
#include "engine/input/InputTestSupport.h"
#include "engine/time/Time.h"

namespace {
// One step of a keyboard-axis scenario: keys to hold, frames to run, value expected after.
struct Step {
    std::vector<KeyCode> held;
    int frames;
    float axis;
    float raw;
};

void RunSteps(InputWorld& w, const char* axis, const std::vector<Step>& steps) {
    std::vector<KeyCode> down;
    for (size_t i = 0; i < steps.size(); ++i) {
        // Lifts the last step's keys before pressing the new ones. No frame runs in between, so
        // the axis never updates with a gap between steps.
        for (KeyCode k : down) w.input.SetKey(k, false);
        for (KeyCode k : steps[i].held) w.input.SetKey(k, true);
        down = steps[i].held;
        w.world.Frames(steps[i].frames);
        EXPECT_NEAR(Input::GetAxis(axis), steps[i].axis, 1e-4f) << axis << " step " << i;
        // The raw value jumps straight to -1, 0 or 1 without a ramp, so it is compared exactly.
        EXPECT_EQ(Input::GetAxisRaw(axis), steps[i].raw) << axis << " step " << i;
    }
}
}  // namespace

TEST(InputAxis, KeyboardAxesRampSnapAndFallBack) {
    // 3 units a second at 0.02 s frames: 0.06 a frame.
    InputWorld w;
    RunSteps(w, "Horizontal",
             {{{KeyCode::D}, 5, 0.3f, 1.f},
              {{KeyCode::RightArrow}, 20, 1.f, 1.f},  // capped at 1
              {{}, 5, 0.7f, 0.f},                     // gravity back toward 0
              {{KeyCode::A}, 1, -0.06f, -1.f},        // reversing snaps through 0 first
              {{KeyCode::A, KeyCode::D}, 1, 0.f, 0.f},  // both held: no direction
              {{}, 3, 0.f, 0.f}});
    // Three frames down give -0.18 only because reversing starts from 0; continuing from 0.12
    // would end at -0.06.
    RunSteps(w, "Vertical", {{{KeyCode::W}, 2, 0.12f, 1.f}, {{KeyCode::DownArrow}, 3, -0.18f, -1.f}});
}

TEST(InputAxis, KeyboardAxesMoveInRealTimeWhileThePauseHoldsTheGame) {
    InputWorld w;
    Time::SetTimeScale(0.f);
    w.input.SetKey(KeyCode::LeftArrow, true);
    w.world.Frames(10);
    // Ten frames of 0.06 although the time scale is 0.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.6f, 1e-4f);
}

TEST(InputAxis, StickIsDirectWithADeadZoneAndTheFurthestSourceWins) {
    // Travel beyond the 0.19 dead zone is stretched back over 0 to 1 with its sign kept: (0.595 -
    // 0.19) / 0.81 = 0.5.
    struct Case {
        float stick, expected;
    } cases[] = {{0.f, 0.f}, {0.1f, 0.f}, {0.19f, 0.f}, {-0.19f, 0.f}, {0.595f, 0.5f}, {-0.595f, -0.5f}, {1.f, 1.f}};
    for (const Case& c : cases) {
        InputWorld w;
        w.input.SetGamepadStick({c.stick, -c.stick});
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.expected, 1e-4f) << c.stick;
        // For a stick even the raw axis is a scaled analog value, not rounded to -1, 0 or 1.
        EXPECT_NEAR(Input::GetAxisRaw("Vertical"), -c.expected, 1e-4f) << c.stick;
    }
    InputWorld w;
    w.input.SetGamepadStick({-0.595f, 0.f});
    w.input.SetKey(KeyCode::D, true);
    w.world.Frames(5);
    // The sources compete by distance from zero and are not added; a sum would give -0.2.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-4f) << "stick -0.5 beats keys at 0.3";
    w.world.Frames(5);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.6f, 1e-4f) << "keys at 0.6 beat the stick";
    w.input.SetAxisValue("Horizontal", -1.f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.f) << "a scripted axis joins the same contest";
}

TEST(InputAxis, MouseAxesArePointerMotionOfTheFrame) {
    InputWorld w;
    auto* probe = MakeProbe<Vector2>([] { return Vector2{Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")}; });
    w.input.SetMousePosition({500, 300});  // first position: no motion yet
    w.world.Tick();
    w.input.SetMousePosition({520, 290});
    // Moves within one frame add up: from 500 to 530 is 30 pixels, which reads as 3 at 0.1 per
    // pixel, and y falls by 20 pixels to give -2.
    w.input.SetMousePosition({530, 280});
    w.world.Tick();
    w.world.Tick();
    ASSERT_EQ(probe->seen.size(), 3u);
    EXPECT_EQ(probe->seen[0], Vector2(0, 0));
    EXPECT_NEAR(probe->seen[1].x, 3.f, 1e-4f);
    EXPECT_NEAR(probe->seen[1].y, -2.f, 1e-4f);
    EXPECT_EQ(probe->seen[2], Vector2(0, 0)) << "motion lasts one frame";
    EXPECT_EQ(Input::mousePosition(), Vector3(530, 280, 0));
}

TEST(InputAxis, VirtualAxesComeAndGoAndUnknownNamesWarnOnce) {
    TestWorld world;
    // No input system at all: the UI's joystick still reads through.
    float stick = 0.4f;
    // The callback captures stick by reference and is asked at each read, so the later change to
    // -0.7 shows without registering again. Two sources may share a name; 0.4 beats -0.1.
    const uint64_t a = Input::RegisterVirtualAxis("HorizontalJoystick", [&] { return stick; });
    const uint64_t b = Input::RegisterVirtualAxis("HorizontalJoystick", [] { return -0.1f; });
    EXPECT_FLOAT_EQ(Input::GetAxis("HorizontalJoystick"), 0.4f);
    stick = -0.7f;
    {
        // Created after the axes were registered, and must still find them.
        InputSystem input;
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("HorizontalJoystick"), -0.7f);
        Input::UnregisterVirtualAxis(a);
        EXPECT_FLOAT_EQ(Input::GetAxis("HorizontalJoystick"), -0.1f);
        Input::UnregisterVirtualAxis(b);
        EXPECT_EQ(Input::GetAxis("HorizontalJoystick"), 0.f);
        EXPECT_EQ(Input::GetAxis("HorizontalJoystick"), 0.f);
        // Two reads of the missing axis, one warning. The two button queries below share a single
        // warning in the same way.
        EXPECT_EQ(world.log().Count("Input axis 'HorizontalJoystick' is not set up"), 1);
        EXPECT_FALSE(Input::GetButton("Jumpp"));
        EXPECT_FALSE(Input::GetButtonDown("Jumpp"));
        EXPECT_EQ(world.log().Count("Input button 'Jumpp' is not set up"), 1);
    }
}

TEST(InputAxis, TiltFollowsTheSensorOrElseTheKeys) {
    InputWorld w;
    w.input.SetKey(KeyCode::RightArrow, true);
    w.world.Frames(20);
    // Without a sensor, the right arrow held long enough for a full axis reads as a tilt of 0.5.
    EXPECT_EQ(Input::acceleration(), Vector3(0.5f, 0, 0));
    w.input.SetAccelerometerPresent(true);
    w.input.SetAcceleration({-0.3f, -0.2f, -0.9f});
    // The arrow key is still held, but once a sensor is present its reading is passed on
    // unchanged.
    EXPECT_EQ(Input::acceleration(), Vector3(-0.3f, -0.2f, -0.9f));
}
