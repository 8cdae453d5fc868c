/*
 * Checks the coin counter from two sides: turning a label's text into a target sum, and running
 * the count frame by frame in a test world. The second test is one long sequence in which two
 * counters share the static total of finished counts, so each step relies on the ones before it.
 */
#include "game/level/CashIncrement.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "support/TestWorld.h"

TEST(CashIncrement, TheTargetIsTheSumOfTheWholeNumbersInTheLabel) {
    struct Case {
        const char* text;
        int sum;
    } cases[] = {
        {"12 of 30", 42},  {"100$", 100},   {"", 0},          {"COINS", 0}, {"-5", 5},
        {"1.5", 6},        {"007", 7},      {"99999999999 and 3", 3},  // too long to be an int: skipped
        {"2147483647 2147483647", 2147483647},                            // the sum stops at the int range
    };
    for (const Case& c : cases) EXPECT_EQ(CashIncrement::SumOfNumbers(c.text), c.sum) << c.text;
}

TEST(CashIncrement, CountsUpInGameTimeAndReportsTheEndOnce) {
    TestWorld w;
    // The total is static and not tied to the world, so it is zeroed before the expected 1, 2 and
    // capped 2 below.
    CashIncrement::totalCountPlayed = 0;
    GameObject* a = GameObject::Create("CashText");
    Text* label = a->AddComponent<Text>();
    label->text = "100$";
    auto* counter = a->AddComponent<CashIncrement>();
    int ended = 0;
    counter->OnComplete.AddListener([&] { ++ended; });
    w.Tick();
    EXPECT_EQ(counter->number, 100) << "taken before the first frame";
    EXPECT_EQ(label->text, "");

    counter->Action(true);
    w.Seconds(0.5);
    EXPECT_NEAR(counter->tempNum, 50, 2);
    EXPECT_EQ(label->text, std::to_string(counter->tempNum) + "$");
    Time::SetTimeScale(0.f);
    w.Seconds(1.0);
    EXPECT_NEAR(counter->tempNum, 50, 2) << "stopped with the game";
    Time::SetTimeScale(1.f);
    // Before the pause 0.5 s had run; 0.6 s more makes 1.1 s of game time, just past the
    // one-second count.
    w.Seconds(0.6);
    EXPECT_EQ(label->text, "100$");
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(CashIncrement::totalCountPlayed, 1);
    EXPECT_FALSE(counter->counterStopped) << "the sound waits for the second label";
    w.Seconds(1.0);
    EXPECT_EQ(ended, 1);

    // The second label ends the coin sound; a doubled count reports nothing.
    GameObject* b = GameObject::Create("TotalCash");
    b->AddComponent<Text>()->text = "250$";
    auto* total = b->AddComponent<CashIncrement>();
    w.Tick();
    total->Action2(true);
    w.Seconds(1.1);
    EXPECT_EQ(CashIncrement::totalCountPlayed, 2);
    EXPECT_TRUE(total->counterStopped);

    label->text = "200$";
    counter->PrepareCount();
    counter->Action2(true);
    // Set after Action2 but before the next frame, which is early enough: the count still reaches
    // 200 while ended stays at 1.
    counter->Reward_ = true;
    w.Seconds(1.1);
    EXPECT_EQ(label->text, "200$");
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(CashIncrement::totalCountPlayed, 2) << "capped at 2";
}
