/*
 * Checks what the level-complete panel does between its opening and the scene load that ends it.
 * Each case builds a fresh CompletionWorld, completes the level, waits for the panel and then
 * calls its handlers as a button or an ad callback would. Results are read from the recorded scene
 * loads, the panel's objects and the fake ad network. Most timing checks come in pairs: a stretch
 * in which no load may happen, then a short window in which it must.
 */
#include <gtest/gtest.h>

#include "game/decor/CopyActive.h"
#include "game/level/CompletionFixture.h"

namespace {

// Gives options for a world in one slot. The fixture authors levels only for slots 0, 1, 12 and
// 20, so for another slot such as 5 the configuration moves "Level_2" there.
LevelWorld::Options Playing(int slot, std::function<void(JsonGameData&)> more = nullptr) {
    LevelWorld::Options o;
    // Integer division gives ten slots to a mode: 5 is mode 0, 13 is mode 1 and 28 is mode 2.
    o.mode = slot / 10;
    o.slot = slot;
    o.tweak = [slot, more](JsonGameData& d) {
        if (slot != 0 && slot != 1 && slot != 12 && slot != 20) d.Level_2 = slot;
        // Runs after the move, so a test's own change to the configuration has the last word.
        if (more) more(d);
    };
    return o;
}

// Completes the level and waits until the complete panel is up.
void Complete(CompletionWorld& cw) {
    cw.lw.w.Frames(2);
    cw.main().OnLevelComplete(0.f);
    // Fatal assertions compile only in functions that return void, so this helper has to stay
    // void.
    ASSERT_TRUE(cw.lw.w.TickUntil([&] { return cw.Active(cw.ui_().LevelCompleteScreen); }, 100));
}

// Frames of `seconds`, false as soon as a scene load happened.
bool NoLoadFor(CompletionWorld& cw, double seconds) {
    // The cast rounds the tick count down, so the stretch doesn't run past `seconds` and eat into
    // the window checked next.
    for (int i = 0; i < static_cast<int>(seconds / cw.lw.w.dt()); ++i) {
        cw.lw.w.Tick();
        // Looked at after the tick, so a load in the last tick still counts.
        if (!cw.loads.empty()) return false;
    }
    return true;
}

}  // namespace

TEST(LevelCompleteUI, OpensWithTheCompleteScreenAndTheOfferAsConfigured) {
    for (bool offer : {true, false}) {
        SCOPED_TRACE(offer ? "double reward offered" : "no offer");
        CompletionWorld cw(Playing(0, [offer](JsonGameData& d) { d.doubleRewardOnComplete = offer; }));
        Complete(cw);
        LevelCompleteUI* ui = cw.ui;
        EXPECT_EQ(LevelCompleteUI::Instance.get(), ui);
        EXPECT_TRUE(ui->CompleteScreen->activeSelf());
        EXPECT_FALSE(ui->Buttons->activeSelf());
        EXPECT_FALSE(ui->RateUsScreen->activeSelf());
        EXPECT_FALSE(ui->OfferScreen->activeSelf());
        EXPECT_EQ(ui->DoubleReward->activeSelf(), offer);
        // Without the rectangle banner the panel sits in the middle; the ShowMidRect test below
        // expects the left position instead.
        EXPECT_EQ(ui->InnerPanel->transform()->position(), ui->Panel_Position_Middle->position());
        EXPECT_FALSE(cw.ui_().doubleRewardProcess);
        // The sequence waits for the double-reward step to end.
        EXPECT_TRUE(NoLoadFor(cw, 5.0));
    }
}

// The panel needs three things at once: an even slot, ShowRateUs at 1 and IsRatingShown other than
// 1. Slot 4 with a stored 2 therefore still opens it, while slot 4 with a stored 1 goes straight
// on.
TEST(LevelCompleteUI, TheRatePanelOpensOnEvenSlotsUntilRatedElseNextComesByItself) {
    struct Case {
        int slot;
        int isRatingShown, showRateUs;
        bool panel;
    } cases[] = {
        {4, 0, 1, true},   {5, 0, 1, false}, {4, 1, 1, false}, {4, 0, 0, false},
        {0, 0, 1, true},   {13, 0, 1, false}, {28, 0, 1, true}, {4, 2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " IsRatingShown " + std::to_string(c.isRatingShown) +
                     " ShowRateUs " + std::to_string(c.showRateUs));
        CompletionWorld cw(Playing(c.slot, [&](JsonGameData& d) { d.ShowRateUs = c.showRateUs; }));
        // Has to follow the construction of the world, because the LevelWorld constructor deletes
        // all PlayerPrefs.
        PlayerPrefs::SetInt("IsRatingShown", c.isRatingShown);
        Complete(cw);
        cw.ui->DoubleNoThanks();
        EXPECT_TRUE(cw.ui_().doubleRewardProcess);
        if (c.panel) {
            // With the rating panel open the sequence stays put, far beyond the 1.5 s it otherwise
            // takes.
            EXPECT_TRUE(NoLoadFor(cw, 5.0));
            EXPECT_TRUE(cw.rate->RateUsPanel->activeSelf());
            continue;
        }
        // 0.5 s of game time, then 1 s of real time, then the next slot.
        EXPECT_TRUE(NoLoadFor(cw, 1.4));
        EXPECT_FALSE(cw.rate->RateUsPanel->activeSelf());
        EXPECT_EQ(cw.ui->PressedButton, "Next");
        // The 1.4 s without a load and this 0.2 s window enclose the expected 1.5 s from both
        // sides.
        ASSERT_TRUE(cw.RunUntilLoad(0.2));
        // Slots 9, 19 and 29 end a mode and lead to scene 2. The cases that get this far use slots
        // 4, 5 and 13, so they expect scene 4.
        EXPECT_EQ(cw.loads[0].scene, c.slot == 19 || c.slot == 29 || c.slot == 9 ? 2 : 4);
        EXPECT_EQ(cw.loads[0].slot, c.slot + 1);
    }
}

// Either a ready interstitial or an opened video raises the covers, but an opened video also
// suppresses the interstitial: with both true the covers are up and no interstitial is requested.
TEST(LevelCompleteUI, LoadingCoversGoUpForAnInterstitialOrAfterARewardedVideo) {
    struct Case {
        bool interstitialReady, videoOpened;
        bool covers;
        int interstitials;
    } cases[] = {{true, false, true, 1}, {false, false, false, 0}, {true, true, true, 0}, {false, true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.interstitialReady ? "interstitial" : "none") + (c.videoOpened ? " after a video" : ""));
        CompletionWorld cw(Playing(5));
        Complete(cw);
        cw.lw.fakes.ads->SetReady(AdFormat::Interstitial, c.interstitialReady);
        if (c.videoOpened) cw.ui->SetIsVideoOpen();
        cw.ui->DoubleNoThanks();
        // Long enough for the covers to appear and well short of the load, so they are read while
        // the panel's scene is still there.
        cw.lw.w.Seconds(0.1);
        EXPECT_EQ(cw.ui_().LoadingScreen->activeSelf(), c.covers);
        EXPECT_EQ(cw.ui_().LoadingScreenBlack->activeSelf(), c.covers);
        ASSERT_TRUE(cw.RunUntilLoad(3.0));
        EXPECT_EQ(cw.lw.fakes.ads->ShowRequests(AdFormat::Interstitial), c.interstitials);
    }
}

TEST(LevelCompleteUI, WithTheMidRectThePanelMakesRoomForTheRectangleBanner) {
    CompletionWorld cw(Playing(5, [](JsonGameData& d) { d.ShowMidRect = true; }));
    Complete(cw);
    LevelCompleteUI* ui = cw.ui;
    EXPECT_EQ(ui->InnerPanel->transform()->position(), ui->Panel_Position_Left->position());
    FakeAdNetwork& ads = *cw.lw.fakes.ads;
    EXPECT_TRUE(ads.Called("HideBanner(banner)"));
    EXPECT_FALSE(ads.Called("CreateMRec(,BottomLeft)"));
    // The banner is hidden as the panel opens, but the rectangle is created only about a second
    // later, hence a check on each side of that second.
    cw.lw.w.Seconds(1.05);
    EXPECT_TRUE(ads.Called("CreateMRec(,BottomLeft)"));

    ui->DoubleNoThanks();
    cw.lw.w.Seconds(0.1);
    EXPECT_TRUE(ads.Called("HideMRec()"));
    // The rectangle banner's second adds to the 1.5 s.
    EXPECT_TRUE(NoLoadFor(cw, 2.3));
    // 0.1 s and 2.3 s have passed, 2.4 s in all, just short of 1 + 1.5 = 2.5 s; the load has to
    // fall within the next 0.4 s.
    ASSERT_TRUE(cw.RunUntilLoad(0.4));
    EXPECT_EQ(cw.loads[0].slot, 6);
}

TEST(LevelCompleteUI, AGrantedDoubleRewardOrARepeatedDeclineMovesOnOnce) {
    // The grant road: the reward is paid, the panel shows it for a second of
    // game time, and the sequence runs once even when "No thanks" follows.
    CompletionWorld cw(Playing(5, [](JsonGameData& d) { d.doubleRewardOnComplete = true; }));
    // Starting from zero makes the final sum plain: 100 for the level and 100 for the doubling
    // give 200.
    DataStorage::Cash(0);
    Complete(cw);
    // An opened video raises the loading covers, so the loading screen serves below as the sign
    // that the sequence has started.
    cw.ui->SetIsVideoOpen();
    cw.main().DoubleReward();
    cw.ui->RewardedProcessComplete();
    cw.ui->OpenDoubleReward();
    cw.lw.w.Seconds(0.9);
    EXPECT_FALSE(cw.ui_().LoadingScreen->activeSelf());
    cw.lw.w.Seconds(0.2);
    EXPECT_TRUE(cw.ui_().LoadingScreen->activeSelf());
    EXPECT_FALSE(cw.ui->DoubleReward->activeSelf());
    cw.ui->DoubleNoThanks();
    ASSERT_TRUE(cw.RunUntilLoad(3.0));
    // Leaves time for a second sequence to reach its load, so the count of one below proves that
    // the late decline started nothing.
    cw.lw.w.Seconds(3.0);
    ASSERT_EQ(cw.loads.size(), 1u);
    EXPECT_EQ(cw.loads[0].slot, 6);
    EXPECT_EQ(DataStorage::Cash(), 200);
}

TEST(LevelCompleteUI, RestartAndHomeTakeThePanelsCompanionAlong) {
    struct Case {
        const char* button;
        int scene;
    } cases[] = {{"ReStart", 4}, {"Home", 2}, {"Next", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        CompletionWorld cw(Playing(5));
        Complete(cw);
        GameObject* companion = GameObject::Create("Companion");
        Object::DontDestroyOnLoad(companion);  // only the panel's clean-up may take it
        auto* copy = cw.ui->gameObject()->AddComponent<CopyActive>();
        copy->target = companion;
        // A Ref turns false once its object is destroyed, so it can be tested after the load, when
        // the raw pointer may no longer be used.
        Ref<GameObject> kept = companion;
        cw.ui->ButtonPress(c.button);
        EXPECT_EQ(cw.ui->PressedButton, c.button);
        ASSERT_TRUE(cw.RunUntilLoad(1.5));
        EXPECT_EQ(cw.loads[0].scene, c.scene);
        // Only "Next" moves on, from 5 to 6. The std::string makes this a comparison of text and
        // not of pointers.
        EXPECT_EQ(cw.loads[0].slot, std::string(c.button) == "Next" ? 6 : 5);
        EXPECT_FALSE(kept) << "the companion goes with the panel";
    }
}

TEST(LevelCompleteUI, NextWaitsASecondOfRealTimeEvenWhileTheGameIsStopped) {
    CompletionWorld cw(Playing(5));
    Complete(cw);
    Time::SetTimeScale(0.f);
    cw.ui->ButtonPress("Next");
    EXPECT_TRUE(NoLoadFor(cw, 0.9));
    ASSERT_TRUE(cw.RunUntilLoad(0.2));
    EXPECT_EQ(cw.loads[0].slot, 6);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

// Slot 7 asks for a rating when unrated, but slot 5, also odd, does not, nor does the even slot 6.
// Where no rating is asked for, "Next" closes the offer and loads, while "Home" leaves the offer
// open.
TEST(LevelCompleteUI, TheOfferAsksForARatingOnLaterOddSlotsThenClosesToThePressedExit) {
    struct Case {
        int slot, rated;
        const char* pressed;
        bool rateScreen;
        int scene;  // -1: no load
    } cases[] = {
        {7, 0, "Next", true, -1}, {7, 1, "Next", false, 4}, {6, 0, "Next", false, 4},
        {5, 0, "Next", false, 4}, {7, 1, "Home", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " " + c.pressed);
        CompletionWorld cw(Playing(c.slot));
        DataStorage::Rating(c.rated);
        Complete(cw);
        // Set directly and not through ButtonPress, which would start the exit sequence itself.
        cw.ui->PressedButton = c.pressed;
        cw.ui->ShowUnlockOfferAndAds();
        EXPECT_TRUE(cw.ui->OfferScreen->activeSelf());
        cw.ui->ShowOffer();
        EXPECT_FALSE(cw.ui->CompleteScreen->activeSelf());
        EXPECT_EQ(cw.ui->RateUsScreen->activeSelf(), c.rateScreen);
        EXPECT_EQ(cw.ui->OfferScreen->activeSelf(), c.scene < 0) << "closing the offer hides it";
        cw.lw.w.Tick();
        if (c.scene < 0) {
            EXPECT_TRUE(cw.loads.empty());
        } else {
            ASSERT_EQ(cw.loads.size(), 1u);
            EXPECT_EQ(cw.loads[0].scene, c.scene);
        }
    }
    // Closing the offer goes to the exit that was pressed.
    CompletionWorld cw(Playing(5));
    Complete(cw);
    cw.ui->PressedButton = "Home";
    cw.ui->OfferClose();
    cw.lw.w.Tick();
    ASSERT_EQ(cw.loads.size(), 1u);
    EXPECT_EQ(cw.loads[0].scene, 2);
    // Scene 2 is also where "Next" leads after a mode's last level; this preference tells the two
    // apart, 0 for "Home" and 1 for "Next".
    EXPECT_EQ(PlayerPrefs::GetInt("Start_From_Level_Selection"), 0);
}
