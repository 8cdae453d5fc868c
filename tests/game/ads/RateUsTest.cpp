/*
 * Plays a stunt level to its end and checks what the two rating prompts do afterwards. RatedLevel
 * sets up slot 4 and OpenRatePanel drives the game to the open panel, so a test only has to click
 * a star and look at the effects. Those are read from outside the game code: the recorded events,
 * the scripted review service's counters, the stored preferences and the scene loads collected in
 * the world. The last test leaves the panel aside and drives the separate screen that opens a web
 * page.
 */
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "game/ads/PluginsInitialization.h"
#include "game/ads/RateUsControl.h"
#include "game/level/CompletionFixture.h"

namespace {

// Slot 4 of stunt mode, with the rate panel offered after it.
LevelWorld::Options RatedLevel(int threshold) {
    LevelWorld::Options o;
    o.slot = 4;
    // The threshold is captured by value because the tweak is stored in the options and runs after
    // this function has returned.
    o.tweak = [threshold](JsonGameData& d) {
        d.Level_2 = 4;
        d.ShowRateUs = 1;
        d.ShowRateUsOnStar = threshold;
    };
    return o;
}

// Completes the level and declines the double reward, so the rate panel opens.
void OpenRatePanel(CompletionWorld& cw) {
    cw.lw.w.Frames(2);
    cw.main().OnLevelComplete(0.f);
    ASSERT_TRUE(cw.lw.w.TickUntil([&] { return cw.Active(cw.ui_().LevelCompleteScreen); }, 100));
    // The order matters: the double offer is declined only once the complete screen is active, and
    // the rate panel is awaited only after that.
    cw.ui->DoubleNoThanks();
    ASSERT_TRUE(cw.lw.w.TickUntil([&] { return cw.rate->RateUsPanel->activeSelf(); }, 200));
}

std::vector<std::string> RateEvents(CompletionWorld& cw) {
    std::vector<std::string> out;
    // Finding the text at position 0 makes this a prefix test. The events keep the order in which
    // they were recorded, so callers can compare sequences.
    for (const auto& n : cw.events())
        if (n.rfind("RateUs", 0) == 0 || n == "GoogleRatingShow") out.push_back(n);
    return out;
}

// Frames until a load, counting the seconds it took.
double SecondsUntilLoad(CompletionWorld& cw, double limit = 5.0) {
    int frames = 0;
    // The limit in seconds becomes a frame count, 250 frames for 5 s at 0.02 s each, so a load
    // that never comes ends the loop.
    while (cw.loads.empty() && frames < static_cast<int>(limit / cw.lw.w.dt())) {
        cw.lw.w.Tick();
        ++frames;
    }
    // A missing load gives -1 and one that was already there gives 0, so a caller that asks for
    // more than 0 rejects both.
    return cw.loads.empty() ? -1.0 : frames * cw.lw.w.dt();
}

}  // namespace

TEST(RateUsPanel, AStarBelowTheThresholdMovesOnAtOnceAndOneAtItStartsTheReview) {
    struct Case {
        // The index is compared with the threshold as it stands: with 4, index 3 skips the review
        // while 4 and 5 start it, and with 0 even index 0 does.
        int threshold, index;
        bool review;
        double seconds;  // until the next level loads: Next's second, plus one of game time after a review
        std::vector<std::string> events;
    } cases[] = {
        {4, 3, false, 1.0, {"RateUsStarClick_3"}},
        {4, 4, true, 2.0, {"GoogleRatingShow", "RateUsStarClick_4"}},
        {0, 0, true, 2.0, {"GoogleRatingShow", "RateUsStarClick_0"}},
        {4, 5, true, 2.0, {"GoogleRatingShow", "RateUsStarClick_5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("threshold " + std::to_string(c.threshold) + " star " + std::to_string(c.index));
        CompletionWorld cw(RatedLevel(c.threshold));
        OpenRatePanel(cw);
        cw.rate->StarClicked(c.index);
        EXPECT_FALSE(cw.rate->RateUsPanel->activeSelf());
        // No frame runs between the click and this check, so the events must be recorded within
        // the click itself, the review's event ahead of the star's.
        EXPECT_EQ(RateEvents(cw), c.events);
        const double took = SecondsUntilLoad(cw);
        EXPECT_NEAR(took, c.seconds, 0.05);
        ASSERT_EQ(cw.loads.size(), 1u);
        // The level played is slot 4, so moving on means slot 5, with or without a review.
        EXPECT_EQ(cw.loads[0].slot, 5);
        EXPECT_EQ(cw.review().requests(), c.review ? 1 : 0);
    }
}

TEST(RateUsPanel, OnlyAReviewFlowThatEndsWithoutErrorIsRemembered) {
    using O = ScriptedReviewService::Outcome;
    struct Case {
        // The flow has two steps. A failed request means no launch at all (0 launches), while a
        // failed launch still counts as one, and neither leaves the flag stored.
        O request, launch;
        int launches;
        int stored;
    } cases[] = {{O::Succeed, O::Succeed, 1, 1}, {O::Fail, O::Succeed, 0, 0}, {O::Succeed, O::Fail, 1, 0}};
    for (const Case& c : cases) {
        CompletionWorld cw(RatedLevel(4));
        cw.review().requestOutcome = c.request;
        cw.review().launchOutcome = c.launch;
        OpenRatePanel(cw);
        cw.rate->OnStarClick(5);
        cw.lw.w.Frames(5);
        EXPECT_EQ(cw.review().launches(), c.launches);
        EXPECT_EQ(PlayerPrefs::GetInt("IsRatingShown"), c.stored);
        EXPECT_FALSE(cw.rate->_playReviewInfo) << "the review information is dropped after the flow";
        ASSERT_GT(SecondsUntilLoad(cw), 0.0) << "the game moves on whatever the store said";
    }
}

TEST(RateUsPanel, AReviewFinishedAfterTheLevelHasGoneIsStillRemembered) {
    CompletionWorld cw(RatedLevel(4));
    // A held launch gives no answer until the test releases it, which keeps the flow open across
    // the scene change.
    cw.review().launchOutcome = ScriptedReviewService::Outcome::Hold;
    OpenRatePanel(cw);
    cw.rate->OnStarClick(4);
    cw.lw.w.Frames(3);
    EXPECT_EQ(cw.review().heldLaunches(), 1);
    // The review information stays for as long as the launch is unanswered.
    EXPECT_TRUE(cw.rate->_playReviewInfo.has_value());
    ASSERT_GT(SecondsUntilLoad(cw), 0.0);
    cw.lw.w.Tick();  // the next scene: the manager is gone
    EXPECT_FALSE(RateUsManager::Instance);
    // The answer arrives when the manager no longer exists, so storing the flag must not depend on
    // that object.
    ASSERT_TRUE(cw.review().ReleaseLaunch(true));
    cw.lw.w.Tick();
    EXPECT_EQ(PlayerPrefs::GetInt("IsRatingShown"), 1);
}

TEST(RateUsScreen, AnyStarOpensTheStorePageThanksAndClosesToTheExit) {
    CompletionWorld cw(RatedLevel(4));
    std::vector<std::string> opened;
    // The opener records the last argument, the address, and starts no browser. It refers to a
    // local vector, so it is removed again once the click has been made.
    Device::SetUrlOpener([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    PluginsInitialization::RateUs = "https://example.org/stuntyard";
    cw.lw.w.Frames(2);
    cw.main().OnLevelComplete(0.f);
    ASSERT_TRUE(cw.lw.w.TickUntil([&] { return cw.Active(cw.ui_().LevelCompleteScreen); }, 100));

    // The rate screen inside the complete panel.
    GameObject* screen = cw.ui->RateUsScreen;
    auto* control = screen->AddComponent<RateUsControl>();
    control->StarsObj = GameObject::Create("Stars", screen->transform());
    control->ThankYouNote = GameObject::Create("Thanks", screen->transform());
    control->RateusB = GameObject::Create("RateButton", screen->transform());
    control->c = 7;
    // Stands in for a press on Next, which decides where the game goes once the rate screen has
    // closed.
    cw.ui->PressedButton = "Next";
    screen->SetActive(true);
    EXPECT_FALSE(control->ThankYouNote->activeSelf());
    EXPECT_TRUE(control->StarsObj->activeSelf());

    // Finishing the level may already have recorded this event, so the click is measured as a
    // difference from here.
    const int completions = cw.Count("GP_LvlComp_StntMod_LNo_4");
    control->OnStarsClick(1);
    Device::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/stuntyard"}) << "even for one star";
    EXPECT_EQ(DataStorage::Rating(), 1);
    EXPECT_EQ(cw.Count("GP_Rate_7_Btn"), 1);
    EXPECT_EQ(cw.Count("GP_LvlComp_StntMod_LNo_4"), completions + 2);
    EXPECT_FALSE(control->StarsObj->activeSelf());
    EXPECT_TRUE(control->ThankYouNote->activeSelf());
    EXPECT_FALSE(control->RateusB->activeSelf());

    // A second of game time later the screen closes and Next goes on.
    cw.lw.w.Seconds(0.9);
    EXPECT_TRUE(cw.loads.empty());
    // 0.9 s have passed without a load, and 0.2 s more takes the clock past the one-second mark.
    ASSERT_TRUE(cw.RunUntilLoad(0.2));
    EXPECT_EQ(cw.loads[0].scene, 4);
    EXPECT_EQ(cw.loads[0].slot, 5);
}
