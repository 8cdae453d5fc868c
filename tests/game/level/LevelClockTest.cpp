/*
 * Tests the level's time displays: the mm:ss text, the label that shows a fixed allowance, the
 * static countdown clock and the resume count. The countdown follows game time and moves only when
 * UpdateTime is called, so the test calls it after each tick. The resume count runs by itself in
 * real time, even at time scale 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/ResumeTime.h"
#include "game/level/ShowTime.h"
#include "game/level/TimeSystem.h"
#include "support/TestWorld.h"

// Fractions are cut off, not rounded, so 59.99 reads 00:59. Minutes are not carried into hours:
// 6000 s is 100 minutes and reads 100:00.
TEST(LevelClock, ReadOutIsWholeMinutesAndWholeSecondsOfTheRemainder) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{125.5f, "02:05"}, {59.99f, "00:59"}, {0.f, "00:00"}, {60.f, "01:00"},
                 {3599.9f, "59:59"}, {6000.f, "100:00"},
                 // A clock that ran past zero in its last frame still reads zero.
                 {-0.5f, "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(TimeSystem::Format(c.seconds), c.text) << c.seconds;
}

TEST(LevelClock, ShowTimeWritesItsSecondsIntoItsLabel) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{125, "02:05"}, {59, "00:59"}, {0, "00:00"}, {600, "10:00"}};
    for (const Case& c : cases) {
        TestWorld w;
        Text* label = nullptr;
        {
            // TimeInSec is set inside the scope and the label is read right after it without a
            // tick, so the text is written as the scope closes.
            BuildScope build;
            GameObject* go = GameObject::Create("Allowance");
            label = go->AddComponent<Text>();
            go->AddComponent<ShowTime>()->TimeInSec = c.seconds;
        }
        EXPECT_EQ(label->text, c.text);
    }
}

TEST(LevelClock, CountsDownScaledTimeAndGrantsReplaceTheTimeLeft) {
    TestWorld w;
    TimeSystem::Reset();
    EXPECT_TRUE(TimeSystem::check);
    TimeSystem::SetTime(60.f);
    for (int i = 0; i < 75; ++i) {  // 1.5 s
        w.Tick();
        TimeSystem::UpdateTime();
    }
    EXPECT_NEAR(TimeSystem::time_, 58.5f, 1e-3f);
    EXPECT_EQ(TimeSystem::timeFormat, "00:58");

    // Stopped: the clock holds.
    TimeSystem::TimeStopResume(false);
    w.Frames(10);
    TimeSystem::UpdateTime();
    EXPECT_NEAR(TimeSystem::time_, 58.5f, 1e-3f);

    // More time makes the time left exactly 120 (not 120 more) and adds 120 to
    // the total.
    TimeSystem::SetTime(120.f);
    EXPECT_FLOAT_EQ(TimeSystem::time_, 120.f);
    EXPECT_FLOAT_EQ(TimeSystem::TotalTime, 180.f);
    // The total is 60 + 120 = 180 and 120 is left, so 60 counts as consumed. The 58.5 s that the
    // grant replaced are part of that, although just 1.5 s were played.
    EXPECT_NEAR(TimeSystem::timeConsumed(), 60.f, 1e-3f);
    EXPECT_TRUE(TimeSystem::check);

    // Running out stops the clock.
    TimeSystem::SetTime(0.01f);
    w.Tick();
    TimeSystem::UpdateTime();
    EXPECT_FALSE(TimeSystem::check);
    TimeSystem::Reset();
}

TEST(LevelClock, ResumeCountRunsInRealTimeWhileTheGameIsFrozen) {
    TestWorld w;
    Time::SetTimeScale(0.f);
    ResumeTime* count = nullptr;
    Text* label = nullptr;
    Image* circle = nullptr;
    GameObject* overlay = nullptr;
    int started = 0, completed = 0;
    {
        BuildScope build;
        overlay = GameObject::Create("ResumeCount");
        // Built hidden, so the count begins when the overlay is shown and its fields and listeners
        // are already in place.
        overlay->SetActive(false);
        label = GameObject::Create("Digits", overlay->transform())->AddComponent<Text>();
        circle = GameObject::Create("Ring", overlay->transform())->AddComponent<Image>();
        count = overlay->AddComponent<ResumeTime>();
        count->From = 3.f;
        count->timeText = label;
        count->Circle = circle;
        count->OnStart.AddListener([&] { ++started; });
        count->OnComplete.AddListener([&] { ++completed; });
    }
    overlay->SetActive(true);
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(count->t, 3.f);

    std::vector<std::string> shown;
    int frames = 0;
    // The limit of 400 frames, or 8 s, ends the loop even if the count never completes.
    while (completed == 0 && frames < 400) {
        w.Tick();
        ++frames;
        if (shown.empty() || shown.back() != label->text) shown.push_back(label->text);
        // Frame 75 is 1.5 s into a count of 3 s, so the ring is half full.
        if (frames == 75) {
            EXPECT_NEAR(circle->fillAmount, 0.5f, 1e-3f);
        }
    }
    // No 3 appears, because the first tick already takes the count below 3 and the fraction is
    // dropped.
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_NEAR(frames * 0.02, 3.0, 0.021) << "three real seconds at time scale 0";
    w.Frames(20);
    EXPECT_EQ(completed, 1) << "the resume fires once";

    // Shown again, it counts afresh.
    overlay->SetActive(false);
    overlay->SetActive(true);
    EXPECT_EQ(started, 2);
    w.Seconds(3.1);
    EXPECT_EQ(completed, 2);
}
