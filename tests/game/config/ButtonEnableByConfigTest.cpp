/*
 * Checks that a screen's hidden object appears once the delay configured under the screen's name
 * has passed in real time. SetUp fills the delay table, MakeScreen builds the inactive screen, and
 * each timing test then enables it and counts ticks with FramesUntilShown.
 */
#include "game/config/ButtonEnableByConfig.h"

#include <gtest/gtest.h>

#include "game/common/ServicesWorld.h"
#include "game/config/RemoteDataHandler.h"

namespace {

class ButtonEnableByConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* holder = GameObject::Create("RemoteConfig")->AddComponent<RemoteDataHandler>();
        // "Pause" must give 1, not the later 5 nor the 9 of lower-case "pause".
        holder->m_JsonData._buttonEnableTimes = {{"Instant", 0.f}, {"Pause", 1.f}, {"pause", 9.f}, {"Pause", 5.f}};
    }
    // A disabled screen with its delayed button hidden, as a scene builds it.
    ButtonEnableByConfig* MakeScreen(const std::string& name) {
        screen = GameObject::Create("Screen");
        // The screen is off before the component is added, so name and target are set by the time
        // it is enabled.
        screen->SetActive(false);
        button = GameObject::Create("Skip", screen->transform());
        auto* c = screen->AddComponent<ButtonEnableByConfig>();
        c->ScreenName = name;
        c->ObjWantToToggle = button;
        button->SetActive(false);
        return c;
    }
    // Returns the number of the tick that showed the button, counted from 1, or -1 when the limit
    // runs out.
    int FramesUntilShown(int limit) {
        for (int i = 1; i <= limit; ++i) {
            world.Tick();
            if (button->activeSelf()) return i;
        }
        return -1;
    }
    ServicesWorld world;
    GameObject* screen = nullptr;
    GameObject* button = nullptr;
};

TEST_F(ButtonEnableByConfigTest, ZeroDelayShowsTheObjectOnTheNextFrame) {
    MakeScreen("Instant");
    screen->SetActive(true);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(FramesUntilShown(5), 1);
}

TEST_F(ButtonEnableByConfigTest, TheDelayIsRealTimeAndTheFirstExactMatchCounts) {
    ButtonEnableByConfig* c = MakeScreen("Pause");
    EXPECT_FLOAT_EQ(c->ReturnEnableTime(), 1.f);
    Time::SetTimeScale(0.f);
    screen->SetActive(true);
    // 1 s of real time at 0.02 s a frame, the game paused throughout.
    int frames = FramesUntilShown(200);
    Time::SetTimeScale(1.f);
    EXPECT_GE(frames, 50);
    EXPECT_LE(frames, 51);
}

TEST_F(ButtonEnableByConfigTest, DisablingHidesAtOnceAndEnablingAgainRestartsTheDelay) {
    MakeScreen("Pause");
    screen->SetActive(true);
    ASSERT_GT(FramesUntilShown(100), 0);
    screen->SetActive(false);
    EXPECT_FALSE(button->activeSelf());
    world.Frames(10);
    screen->SetActive(true);
    EXPECT_FALSE(button->activeSelf());
    // Neither the first, finished delay nor the 10 frames spent disabled count towards this one: a
    // full 50 frames must pass again.
    int frames = FramesUntilShown(100);
    EXPECT_GE(frames, 50);
}

TEST_F(ButtonEnableByConfigTest, AScreenWithoutAnEntryNeverShowsItsObject) {
    MakeScreen("Missing");
    screen->SetActive(true);
    EXPECT_EQ(FramesUntilShown(300), -1);
    EXPECT_TRUE(world.log().Has("No enable time configured for screen 'Missing'"));
}

}  // namespace
