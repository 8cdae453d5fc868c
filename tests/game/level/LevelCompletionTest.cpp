/*
 * Checks what completing a level does to stored progress, cash, panels and analytics, and where
 * the exits lead. The tests call MainScript directly and let the world's clock run, then read
 * DataStorage, the canvas record, the fake services and the recorded scene loads. Stored values
 * are set after the world is built, since building it resets them. Delays are checked just before
 * and just after they end, some with the time scale at zero to separate game time from real time.
 */
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "game/ads/PluginsInitialization.h"
#include "game/decor/CopyActive.h"
#include "game/level/CompletionFixture.h"

namespace {

// A world playing `slot` of `mode`, with "Level_2" moved there when the
// fixture has no level in that slot.
LevelWorld::Options Playing(int mode, int slot, std::function<void(JsonGameData&)> more = nullptr) {
    LevelWorld::Options o;
    o.mode = mode;
    o.slot = slot;
    o.tweak = [slot, more](JsonGameData& d) {
        if (slot != 0 && slot != 1 && slot != 12 && slot != 20) d.Level_2 = slot;
        if (more) more(d);
    };
    return o;
}

// Returns the names recorded from `mark` on. A mark beyond the end is clamped and gives an empty
// list.
std::vector<std::string> Since(const std::vector<std::string>& names, size_t mark) {
    return {names.begin() + static_cast<long>(std::min(mark, names.size())), names.end()};
}

}  // namespace

// Each mode keeps its own counter, counted from the mode's first slot. Slot 12 is number 2 of mode
// 1, so a stored Level2 of 2 becomes 3; slot 25 is number 5 of mode 2, so Level3 goes from 5 to 6.
// A counter already ahead of the slot stays, and 9 is the ceiling.
TEST(LevelCompletion, UnlocksOnlyTheNextLevelOfTheModeAndNeverPastTheLast) {
    struct Case {
        int mode, slot;
        int level, level2, level3;  // stored before
        int wantLevel, wantLevel2, wantLevel3;
    } cases[] = {
        {0, 3, 3, 0, 0, 4, 0, 0},   // the newest stunt level unlocks the next
        {0, 3, 5, 0, 0, 5, 0, 0},   // replaying an older one unlocks nothing
        {0, 9, 9, 0, 0, 9, 0, 0},   // the last stunt level
        {1, 12, 2, 2, 2, 2, 3, 2},  // short stunt: only "Level2"
        {1, 19, 0, 9, 0, 0, 9, 0},
        {2, 25, 5, 5, 5, 5, 5, 6},  // drag: only "Level3"
        {2, 20, 0, 0, 3, 0, 0, 3},
        {2, 29, 0, 0, 9, 0, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " slot " + std::to_string(c.slot));
        CompletionWorld cw(Playing(c.mode, c.slot));
        DataStorage::Level(c.level);
        DataStorage::Level2(c.level2);
        DataStorage::Level3(c.level3);
        cw.lw.w.Frames(2);
        // Makes sure the world still plays the case's slot after its first frames; otherwise the
        // counters below would be judged against the wrong level.
        ASSERT_EQ(DataStorage::current_level, c.slot);
        cw.main().StartGame();
        cw.main().OnLevelComplete(0.f);
        EXPECT_EQ(DataStorage::Level(), c.wantLevel);
        EXPECT_EQ(DataStorage::Level2(), c.wantLevel2);
        EXPECT_EQ(DataStorage::Level3(), c.wantLevel3);
        EXPECT_EQ(DataStorage::Stars(c.slot), 3);
        EXPECT_TRUE(DataStorage::level_complete);
        EXPECT_FALSE(TimeSystem::check) << "the clock stops";
        // No frame has run since the completion, so the game screen is hidden by the call itself
        // and not along with the later panel.
        EXPECT_FALSE(cw.lw.screen(&UIObj::GamePlayScreen)->activeSelf());
        EXPECT_EQ(cw.lw.main->CanvasObj.LCTimeText->text, "00:00");
    }
}

// Follows the cash through the whole visit: 50 at first, 150 after the level's 100, 250 after the
// doubling. The calls that come too early or a second time leave it unchanged.
TEST(LevelCompletion, PaysTheRewardOnceAndTheDoubleRewardOnceMore) {
    CompletionWorld cw;
    DataStorage::Cash(50);
    cw.lw.w.Frames(2);
    UIObj& ui = cw.ui_();

    cw.main().DoubleReward();
    EXPECT_EQ(DataStorage::Cash(), 50) << "no double reward before the level is complete";

    cw.main().OnLevelComplete(0.f);
    EXPECT_EQ(DataStorage::Cash(), 150);
    EXPECT_EQ(ui.CashText->text, "100$");
    EXPECT_EQ(ui.TotalCash->text, "150$");
    cw.main().OnLevelComplete(0.f);
    EXPECT_EQ(DataStorage::Cash(), 150) << "a second completion pays nothing";

    // The panel shows and its labels take their targets before their first frame.
    cw.lw.w.Seconds(0.5);
    ASSERT_TRUE(cw.Active(ui.LevelCompleteScreen));
    // These components count the labels up; `number` is the figure a label is heading for, so it
    // can be checked before the text gets there.
    auto* cashCount = ui.CashText->GetComponent<CashIncrement>();
    auto* totalCount = ui.TotalCash->GetComponent<CashIncrement>();
    EXPECT_EQ(cashCount->number, 100);
    EXPECT_EQ(totalCount->number, 150);

    cw.main().DoubleReward();
    EXPECT_EQ(DataStorage::Cash(), 250);
    EXPECT_FALSE(ui.DoubleReward->activeSelf());
    // The text names the whole reward, 100 + 100, while the cash grew by only the second 100.
    EXPECT_EQ(ui.DoubleRewardTxt->text, "YOU GOT 200$ COINS");
    // Both labels count up again to the doubled figures.
    EXPECT_EQ(cashCount->number, 200);
    EXPECT_EQ(totalCount->number, 250);
    EXPECT_TRUE(cashCount->action && cashCount->Reward_);
    EXPECT_TRUE(totalCount->action && totalCount->Reward_);
    // Long enough for both counts to finish, so the labels now show their final figures.
    cw.lw.w.Seconds(1.1);
    EXPECT_EQ(ui.CashText->text, "200$");
    EXPECT_EQ(ui.TotalCash->text, "250$");

    cw.main().DoubleReward();
    EXPECT_EQ(DataStorage::Cash(), 250) << "a repeated grant pays nothing";
}

TEST(LevelCompletion, OpensTheModesPanelAfterTheDelayAndSendsItsEvents) {
    struct Case {
        int mode, slot;
        // A pointer to member lets each row name its panel before there is a world to look it up
        // in.
        Ref<GameObject> UIObj::*panel;
        bool blackCover;  // only the plain complete panel comes up behind the cover
        bool interstitial;
        // The number in the first event is the slot minus 4, so slot 3 gives -1 and slot 29 gives
        // 25. The second event uses the last digit of the slot: 12 gives 2 and 19 gives 9.
        std::vector<std::string> events;  // after the start event
    } cases[] = {
        {0, 3, &UIObj::LevelCompleteScreen, true, false, {"MR_BR_D_L_-1_E", "GP_LvlComp_StntMod_LNo_3"}},
        {0, 9, &UIObj::StuntModeComplete, false, true, {"MR_BR_D_L_5_E", "GP_LvlComp_StntMod_LNo_9"}},
        {1, 12, &UIObj::LevelCompleteScreen, true, false, {"MR_BR_D_L_8_E", "GP_LvlComp_StntMod_short_LNo_2"}},
        {1, 19, &UIObj::AllLevelComplete, false, false, {"MR_BR_D_L_15_E", "GP_LvlComp_StntMod_short_LNo_9"}},
        {2, 29, &UIObj::AllLevelComplete, false, false, {"MR_BR_D_L_25_E", "GP_LvlComp_DragMod_LNo_9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " slot " + std::to_string(c.slot));
        CompletionWorld cw(Playing(c.mode, c.slot));
        // Ready in all cases, so a count of zero at the end means that no interstitial was
        // requested, not that none was available.
        cw.lw.fakes.ads->SetReady(AdFormat::Interstitial, true);
        cw.lw.w.Frames(2);
        // Taken after the first frames, so that the start event is left out of the comparison.
        const size_t mark = cw.events().size();
        cw.main().OnLevelComplete(2.f);
        // Compared before time moves on: the events go out with the call and don't wait for the
        // panel's two seconds.
        EXPECT_EQ(Since(cw.events(), mark), c.events);

        GameObject* panel = (cw.ui_().*c.panel).get();
        cw.lw.w.Seconds(1.9);
        EXPECT_FALSE(panel->activeSelf()) << "not before the delay";
        EXPECT_FALSE(cw.blackPanel->activeSelf());
        cw.lw.w.Seconds(0.2);
        EXPECT_EQ(cw.blackPanel->activeSelf(), c.blackCover);
        EXPECT_EQ(panel->activeSelf(), !c.blackCover) << "the covered panel waits 0.4 s of real time";
        // Now 2.5 s after the call, past the 2 s delay and the cover's 0.4 s, so the covered panel
        // is up as well.
        cw.lw.w.Seconds(0.4);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_FALSE(cw.blackPanel->activeSelf());
        cw.lw.w.Seconds(1.0);
        EXPECT_EQ(cw.lw.fakes.ads->ShowRequests(AdFormat::Interstitial), c.interstitial ? 1 : 0);
        // No other complete panel came up.
        for (auto field : {&UIObj::LevelCompleteScreen, &UIObj::StuntModeComplete, &UIObj::AllLevelComplete})
            if (field != c.panel) {
                EXPECT_FALSE((cw.ui_().*field)->activeSelf());
            }
    }
}

// The complete and failure panels come up from behind the black cover, which is timed in real
// time. The cover is still up at 0.3 s and gone at 0.5 s, although the game stands still.
TEST(LevelCompletion, ResultPanelsComeUpInRealTimeWhileTheGameIsStopped) {
    CompletionWorld cw;
    cw.lw.w.Frames(2);
    Time::SetTimeScale(0.f);
    for (auto field : {&UIObj::LevelCompleteScreen, &UIObj::LevelFailScreen}) {
        GameObject* panel = (cw.ui_().*field).get();
        cw.main().WaitAndActive(0.f, panel, true);
        cw.lw.w.Seconds(0.3);
        EXPECT_TRUE(cw.blackPanel->activeSelf());
        EXPECT_FALSE(panel->activeSelf());
        cw.lw.w.Seconds(0.2);
        EXPECT_TRUE(panel->activeSelf()) << panel->name();
        EXPECT_FALSE(cw.blackPanel->activeSelf());
    }
    // A scaled delay does wait for the game.
    GameObject* other = cw.ui_().AllLevelComplete;
    cw.main().WaitAndActive(0.5f, other, true);
    // At time scale zero the half second of game time makes no progress, however much real time
    // goes by.
    cw.lw.w.Seconds(2.0);
    EXPECT_FALSE(other->activeSelf());
    Time::SetTimeScale(1.f);
    // The game runs again, and 0.6 s covers the whole 0.5 s delay, none of which had elapsed
    // before.
    cw.lw.w.Seconds(0.6);
    EXPECT_TRUE(other->activeSelf());
}

// "Next" raises the slot before the load, and after a mode's last slot it goes to scene 2 instead
// of 4. "ReStart" keeps the slot and reloads scene 4 even from slot 9. "Home" loads scene 2 with
// the slot unchanged and is the one exit that leaves the preference at 0.
TEST(LevelExits, NextRestartAndHomeLoadTheirScenes) {
    struct Case {
        const char* exit;
        int slot;
        int scene, slotAtLoad;
        int startFromLevelSelection;
    } cases[] = {
        {"Next", 9, 2, 10, 1},  {"Next", 19, 2, 20, 1},   {"Next", 29, 2, 30, 1},
        {"Next", 12, 4, 13, 1}, {"Next", 0, 4, 1, 1},      {"ReStart", 12, 4, 12, 1},
        {"Home", 12, 2, 12, 0}, {"ReStart", 9, 4, 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.exit) + " after slot " + std::to_string(c.slot));
        CompletionWorld cw;
        cw.lw.w.Frames(2);
        // Set after the world has started, so one default scene serves all slots and the exits go
        // by this number alone.
        DataStorage::current_level = c.slot;
        Time::SetTimeScale(0.f);
        const std::string exit = c.exit;
        if (exit == "Next") {
            cw.main().NextLevelButton();
            cw.main().NextLevelButton();  // a second press must not skip a level
        } else if (exit == "ReStart") {
            cw.main().RestartButton(0);
        } else {
            cw.main().HomeButton(0);
        }
        // Checked before the tick: the button call itself restores the time scale, so the next
        // scene doesn't start frozen.
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
        cw.lw.w.Tick();
        ASSERT_EQ(cw.loads.size(), 1u);
        EXPECT_EQ(cw.loads[0].scene, c.scene);
        EXPECT_EQ(cw.loads[0].slot, c.slotAtLoad);
        EXPECT_EQ(PlayerPrefs::GetInt("Start_From_Level_Selection"), c.startFromLevelSelection);
    }
}

TEST(LevelExits, RateActionsReopenThePanelAndHideTheRateScreen) {
    for (bool rate : {true, false}) {
        SCOPED_TRACE(rate ? "RateUsButton" : "RateUsClose");
        CompletionWorld cw;
        std::vector<std::string> opened;
        // Records the address instead of opening a browser; returning true reports success to the
        // caller.
        Device::SetUrlOpener([&](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        PluginsInitialization::RateUs = "https://example.org/stuntyard";
        cw.lw.w.Frames(2);
        cw.main().OnLevelComplete(0.f);
        // Gives the complete panel time to come out from behind its 0.4 s cover before the rating
        // screen is laid over it.
        cw.lw.w.Seconds(0.5);
        GameObject* rateScreen = cw.ui_().RateUsScreen;
        rateScreen->SetActive(true);
        rate ? cw.main().RateUsButton() : cw.main().RateUsClose();
        // The opener is global and holds a reference to the local `opened`, so it has to be
        // removed before this iteration ends.
        Device::SetUrlOpener(nullptr);
        EXPECT_EQ(opened, rate ? std::vector<std::string>{"https://example.org/stuntyard"} : std::vector<std::string>{});
        EXPECT_EQ(cw.Count("GP_LvlComp_StntMod_LNo_0"), 2) << "the completion event is sent once more";
        // The screen doesn't close with the call but shortly after it, within the next 0.15 s.
        EXPECT_TRUE(rateScreen->activeSelf());
        cw.lw.w.Seconds(0.15);
        EXPECT_FALSE(rateScreen->activeSelf());
        EXPECT_TRUE(cw.ui_().LevelCompleteScreen->activeSelf());
    }
}
