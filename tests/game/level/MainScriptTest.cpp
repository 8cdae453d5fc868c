/*
 * Checks how a level scene sets itself up, starts the drive, runs, and is left again, with
 * MainScript as the object under test. A test builds a LevelWorld, optionally shaped by its
 * Options (mode, slot, environment, configuration tweak, scene edits), advances it with Tick,
 * Frames or Seconds, and then reads the script, its screens, the log and the fake ad and analytics
 * services. Setup happens in the first frames, so a check made before ticking would see the
 * unprepared scene. Much of the state lives in statics such as DataStorage, TimeSystem,
 * FinishTrigger and Time, which outlive a LevelWorld; tests therefore spoil them on purpose
 * beforehand or put them back at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/Device.h"
#include "game/ads/PluginsInitialization.h"
#include "game/level/FinishTrigger.h"
#include "game/level/LevelFixture.h"

namespace {
// Tells a destroyed object from a merely hidden one: activeSelf() can only be asked of an object
// that still exists, so the tests check this first.
bool Alive(const Ref<GameObject>& go) { return static_cast<bool>(go.get()); }

// Collects the level start events in sending order, duplicates included, so comparing the whole
// vector also catches an event that was sent twice.
std::vector<std::string> StartEvents(LevelWorld& lw) {
    std::vector<std::string> out;
    // rfind with position 0 can only match at the very beginning, which makes it a prefix test; an
    // event with the same text further inside is not collected.
    for (const auto& n : lw.fakes.analytics->names())
        if (n.rfind("GP_LvlSt_", 0) == 0) out.push_back(n);
    return out;
}
}  // namespace

// Each row fixes a stored mode, slot and environment and the level they must lead to. In the rows
// the number ending eventString is the slot minus 4 (slot 12 gives 8, slot 0 gives -4), and its
// letter follows the environment: D for 0, F for 1, W for 2. The event's own number is not the raw
// slot in the later modes: slot 12 of mode 1 reports 2 and slot 20 of mode 2 reports 0.
TEST(MainScriptSetup, PreparesTheVisitAndSendsTheLevelStartEvent) {
    struct Case {
        int mode, slot, env;
        const char* levelId;  // the authored level that must be played
        // Null means that no start event may be sent at all, not that the name is left unchecked.
        const char* event;
        const char* eventString;
        std::function<void(JsonGameData&)> tweak;
    } cases[] = {
        {0, 0, 0, "Level_1", "GP_LvlSt_StntMod_LNo_0", "MR_BR_D_L_-4", nullptr},
        {1, 12, 0, "Level_13", "GP_LvlSt_StntMod_short_LNo_2", "MR_BR_D_L_8", nullptr},
        {2, 20, 2, "Level_1_GT", "GP_LvlSt_DragMod_LNo_0", "MR_BR_W_L_16", nullptr},
        {0, 1, 1, "Level_2", "GP_LvlSt_StntMod_LNo_1", "MR_BR_F_L_-3", nullptr},
        // The configuration moves "Level_2" into slot 5: it is played there, and
        // its old slot's copy of the same root must not take it down with it.
        {0, 5, 0, "Level_2", "GP_LvlSt_StntMod_LNo_5", "MR_BR_D_L_1", [](JsonGameData& d) { d.Level_2 = 5; }},
        // An unknown stored mode sends no start event.
        {7, 0, 0, "Level_1", nullptr, "MR_BR_D_L_-4", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + std::to_string(c.mode) + " slot " + std::to_string(c.slot));
        LevelWorld::Options o;
        o.mode = c.mode;
        o.slot = c.slot;
        o.env = c.env;
        o.tweak = c.tweak;
        o.scene = [](MainScript&) {};
        LevelWorld lw(o);
        // These values are the opposite of what a fresh visit needs, and they are set after the
        // build but before the first frame. The checks further down can then only pass if the
        // setup itself resets them.
        DataStorage::IsPause = true;  // left over from the previous visit
        DataStorage::level_complete = true;
        FinishTrigger::FinishLineCrossed = true;
        Time::SetTimeScale(0.f);
        // The first frame runs the setup.
        lw.w.Tick();
        lw.w.Tick();  // destruction of the other roots lands at the end of the first frame

        MainScript& m = *lw.main;
        EXPECT_EQ(MainScript::Instance(), &m);
        // Compares the full list, so exactly one start event is required, or none for the unknown
        // mode.
        EXPECT_EQ(StartEvents(lw), c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        EXPECT_EQ(m.eventString, c.eventString);
        EXPECT_EQ(m.mode, "BR");

        // Only the played level's root is left, shown; every other root and cut scene is gone.
        for (auto& l : lw.levels) {
            const bool played = l.id == c.levelId;
            EXPECT_EQ(Alive(l.root), played) << l.id;
            EXPECT_EQ(Alive(l.cut), played) << l.id;
        }
        LevelWorld::Authored* played = lw.Level(c.levelId);
        // An assertion rather than an expectation, because the next lines dereference the root. A
        // failure here leaves the whole test, so the remaining rows do not run.
        ASSERT_TRUE(Alive(played->root));
        EXPECT_TRUE(played->root->activeSelf());
        EXPECT_TRUE(played->cut->activeSelf()) << "the played level's cut scene is shown";
        // Every other slot must have let go of its object. In the row that moves Level_2 to slot 5
        // this includes slot 1, which used to hold the very root now being played.
        for (int j = 0; j < 30; ++j)
            if (j != c.slot) {
                EXPECT_FALSE(m.GameThings[j].Obj) << "slot " << j;
            }

        // The start rig and the first respawn point are at the level's start.
        EXPECT_EQ(m.PreviousCheckPoint.get(), played->start.get());
        EXPECT_EQ(m.SelectionSystem->transform()->position(), played->start->position());
        // The rotation is compared by angle with a small tolerance, since float rounding may leave
        // two equal orientations with slightly different components.
        EXPECT_LT(Quaternion::Angle(m.SelectionSystem->transform()->rotation(), played->start->rotation()), 0.01f);

        // The visit's state.
        EXPECT_EQ(RenderSettings::skybox(), m.SkyBox[c.env]);
        EXPECT_FLOAT_EQ(m.health, 100.f);
        EXPECT_EQ(m.reSpawnCount, 0);
        EXPECT_FALSE(m.IsJumping);
        EXPECT_EQ(m.totalSpwanChance, 2);
        EXPECT_FALSE(lw.screen(&UIObj::GamePlayScreen)->activeSelf());
        EXPECT_FALSE(lw.screen(&UIObj::ParkingUI_)->activeSelf());
        EXPECT_FALSE(lw.screen(&UIObj::ResumeCount)->activeSelf());
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
        EXPECT_FALSE(FinishTrigger::FinishLineCrossed);
        EXPECT_FALSE(m.SpeedAllowed);
        EXPECT_FALSE(TimeSystem::check) << "the clock waits for the drive";
        EXPECT_FLOAT_EQ(TimeSystem::time_, 0.f);
        EXPECT_FALSE(DataStorage::IsPause);
        EXPECT_FALSE(DataStorage::level_complete);
        EXPECT_TRUE(DataStorage::AutoBraking);
        EXPECT_EQ(PlayerPrefs::GetInt("Start_From_Level_Selection"), 1);
        EXPECT_EQ(DataStorage::current_level, c.slot);
        // These two checks show that both calls were made; they say nothing about their order.
        EXPECT_TRUE(lw.fakes.ads->Called("HideBanner(banner)"));
        EXPECT_TRUE(lw.fakes.ads->Called("ShowBanner(banner)"));
    }
}

// When the wanted slot is empty, the nearest filled slot of the same mode is chosen, and another
// mode's only if the mode has none left. In the last row Level_13 is configured into slot 3 and
// slot 12 is emptied, so for slot 17 the choice is slot 20, 3 away, over slot 3, which is 14 away.
TEST(MainScriptSetup, ASlotWithoutALevelPlaysTheNearestLevelOfTheMode) {
    struct Case {
        int mode, wanted;
        std::function<void(JsonGameData&)> tweak;
        int played;
        const char* levelId;
        // The exact log line expected. For the level configured to slot 42 it reports the rejected
        // placement, not a substitution, because slot 1 can still be played.
        const char* line;
        // The default lets rows that need no scene edit leave this field out.
        std::function<void(MainScript&)> scene = nullptr;
    } cases[] = {
        // Slot 5 of stunt mode has no level: slot 1 is nearer than 0 and 12 is another mode.
        {0, 5, nullptr, 1, "Level_2", "Level slot 5 has no level; playing slot 1 instead"},
        // Beyond the list (a stale slot from an older version).
        {2, 35, nullptr, 20, "Level_1_GT", "Level slot 35 has no level; playing slot 20 instead"},
        {0, -3, nullptr, 0, "Level_1", "Level slot -3 has no level; playing slot 0 instead"},
        // A configured slot outside the list: that level keeps its scene slot.
        {0, 1, [](JsonGameData& d) { d.Level_2 = 42; }, 1, "Level_2",
         "Level_2 is configured for slot 42, outside the 30 level slots; it is not placed"},
        // The mode has no level at all (its one level moved away): the nearest of another mode.
        {1, 17, [](JsonGameData& d) { d.Level_13 = 3; }, 20, "Level_1_GT",
         "Level slot 17 has no level; playing slot 20 instead", [](MainScript& m) { m.GameThings[12] = {}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.wanted));
        LevelWorld::Options o;
        o.mode = c.mode;
        o.slot = c.wanted;
        o.tweak = c.tweak;
        o.scene = c.scene;
        LevelWorld lw(o);
        lw.w.Frames(2);
        EXPECT_TRUE(lw.w.log().Has(c.line)) << c.line;
        // The stored level is rewritten to the slot really played, so code reading DataStorage
        // later agrees with PlayedSlot() instead of seeing the empty slot that was asked for.
        EXPECT_EQ(DataStorage::current_level, c.played);
        EXPECT_EQ(lw.main->PlayedSlot(), c.played);
        LevelWorld::Authored* played = lw.Level(c.levelId);
        ASSERT_TRUE(Alive(played->root));
        EXPECT_TRUE(played->root->activeSelf());
        EXPECT_EQ(lw.main->PreviousCheckPoint.get(), played->start.get());
    }
}

// With no level to fall back on, the setup must log the problem and carry on: the start event
// still goes out with the wanted slot 4 in its name, and StartGame still leads to a drive.
TEST(MainScriptSetup, AnEmptyLevelListStillRunsTheScene) {
    LevelWorld::Options o;
    o.slot = 4;
    o.scene = [](MainScript& m) {
        // Both lists have to be emptied for the level list to count as having 0 slots, the number
        // the log line repeats.
        m.GameThings.clear();
        m.GameThingsItems.clear();
    };
    LevelWorld lw(o);
    lw.w.Frames(3);
    EXPECT_TRUE(lw.w.log().Has("Level slot 4 has no level and no slot of the 0 in the level list has one"));
    EXPECT_EQ(lw.fakes.analytics->Count("GP_LvlSt_StntMod_LNo_4"), 1) << "the rest of the setup still runs";
    lw.main->StartGame();
    lw.w.Frames(20);
    EXPECT_TRUE(lw.main->SpeedAllowed);
}

// With newSetting off, setup narrows to showing the chosen root and hiding the others. Nothing is
// destroyed, no start event is sent, and neither the stored flags nor the clock are reset.
TEST(MainScriptSetup, WithoutTheNewSettingTheFirstFrameOnlySwitchesLevelRoots) {
    LevelWorld::Options o;
    o.slot = 12;
    o.mode = 1;
    o.newSetting = false;
    LevelWorld lw(o);
    // Marker values that a reset would wipe out; finding them unchanged after two frames proves
    // that no reset ran.
    DataStorage::IsPause = true;
    TimeSystem::time_ = 42.f;
    lw.w.Frames(2);
    for (auto& l : lw.levels) {
        ASSERT_TRUE(Alive(l.root)) << "nothing is destroyed";
        EXPECT_EQ(l.root->activeSelf(), l.id == "Level_13") << l.id;
    }
    EXPECT_TRUE(StartEvents(lw).empty());
    EXPECT_TRUE(DataStorage::IsPause) << "no ResetAll";
    EXPECT_FLOAT_EQ(TimeSystem::time_, 42.f) << "no clock reset";
    // This preference is written on both paths, with the new setting and without it.
    EXPECT_EQ(PlayerPrefs::GetInt("Start_From_Level_Selection"), 1);
    // IsPause was set by hand above and is static, so it has to be cleared before another test
    // runs.
    DataStorage::ResetAll();
}

TEST(MainScriptSetup, TestingPlaysTheTestSlot) {
    LevelWorld::Options o;
    o.slot = 0;
    // The stored slot is 0 while the test slot is 1, so finding Level_2 alive and Level_1
    // destroyed shows that the test slot wins.
    o.scene = [](MainScript& m) {
        m.Testing = true;
        m.TestLevelId = 1;
    };
    // The test setting is read at creation, after the build.
    LevelWorld lw(o);
    lw.w.Frames(2);
    EXPECT_EQ(DataStorage::current_level, 1);
    EXPECT_TRUE(Alive(lw.Level("Level_2")->root));
    EXPECT_FALSE(Alive(lw.Level("Level_1")->root));
}

// The button of the input in use cannot be pressed while the other two can: value 0 locks touch, 1
// the wheel, 2 tilt. The choice is stored as given, so even 5, which matches no button, is read
// back as 5.
TEST(MainScriptSetup, CarControlLocksTheActiveInputsButtonAndStoresTheChoice) {
    struct Case {
        int value;
        bool touch, wheel, tilt;  // interactable afterwards
    } cases[] = {{0, false, true, true}, {1, true, false, true}, {2, true, true, false},
                 // Outside the three inputs the buttons keep what the scene gave them.
                 {5, true, false, true}};
    for (const Case& c : cases) {
        LevelWorld lw;
        lw.w.Tick();
        auto& b = lw.main->CanvasObj.VehicleInput;
        // Starts each row from the wheel being locked. Row 0 then also proves that the earlier
        // lock is released, and row 5 expects the very state this call leaves behind.
        lw.main->CarControl(1);
        lw.main->CarControl(c.value);
        EXPECT_EQ(b[0]->interactable(), c.touch) << c.value;
        EXPECT_EQ(b[1]->interactable(), c.wheel) << c.value;
        EXPECT_EQ(b[2]->interactable(), c.tilt) << c.value;
        EXPECT_EQ(DataStorage::DrivingSelection(), c.value);
    }
}

// Each call logs the current TimerStep, shows the next text, plays one sound and counts down by
// one. Step 3 shows "2" with sound 2, step 2 shows "1" with sound 1, and step 1 shows "GO !!!"
// with sound 0 and starts the drive.
TEST(MainScriptStart, CountdownShowsTwoOneGoWithItsSoundsThenDrives) {
    LevelWorld lw;
    lw.w.Tick();
    MainScript& m = *lw.main;
    auto& sounds = m.CanvasObj.countDownAudioList;
    struct Step {
        const char* text;
        int sound;
        const char* line;
    } steps[] = {{"2", 2, "TimerStep: 3"}, {"1", 1, "TimerStep: 2"}, {"GO !!!", 0, "TimerStep: 1"}};
    for (const Step& s : steps) {
        // Checked before each of the three calls, so driving must not be allowed until the last
        // one has been made.
        EXPECT_FALSE(m.SpeedAllowed);
        m.CountDownTimer();
        EXPECT_EQ(m.CountDownTimerText->text, s.text);
        EXPECT_TRUE(lw.w.log().Has(s.line)) << s.line;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(sounds[i]->isPlaying(), i == s.sound) << s.text << " sound " << i;
        // Silences everything before the next step; otherwise a sound still running from this one
        // would break the check that exactly one is playing.
        for (auto& a : sounds) a->Stop();
    }
    EXPECT_EQ(m.TimerStep, 0);
    EXPECT_TRUE(m.SpeedAllowed);
    EXPECT_TRUE(TimeSystem::check);
    EXPECT_TRUE(lw.screen(&UIObj::GamePlayScreen)->activeSelf());

    // A display that calls once more changes nothing.
    m.CountDownTimer();
    EXPECT_EQ(m.TimerStep, 0);
    EXPECT_EQ(m.CountDownTimerText->text, "GO !!!");
    EXPECT_FALSE(lw.w.log().Has("TimerStep: 0"));
}

// Skipping hands the view from the level's cut scene to the selection camera and removes the skip
// button, so it cannot be pressed a second time.
TEST(MainScriptStart, SkipEndsTheCutScene) {
    LevelWorld lw;
    lw.w.Frames(2);
    lw.main->Skip();
    EXPECT_FALSE(lw.Level("Level_1")->cut->activeSelf());
    EXPECT_TRUE(lw.main->SelectionCameraHolder->activeSelf());
    EXPECT_FALSE(lw.main->skipBtn->activeSelf());
}

// The label shows metres per second times 3.6, cut off rather than rounded and padded to two
// digits: 0.5 m/s is 1.8 km/h and reads "01", not "02".
TEST(MainScriptLoop, SpeedReadOutIsTruncatedKilometresPerHourWithTwoDigits) {
    struct Case {
        float metresPerSecond;
        const char* text;
    } cases[] = {{10.f, "36"}, {0.5f, "01"}, {35.f, "126"}, {0.f, "00"}};
    for (const Case& c : cases) {
        LevelWorld lw;
        lw.w.Tick();
        lw.body->SetVelocity({0, 0, c.metresPerSecond});
        lw.w.Frames(3);
        EXPECT_EQ(lw.main->SpeedText->text, "--") << "before the drive the label keeps its scene text";
        lw.main->StartGame();
        // Set again right before the measured frame, so nothing the earlier frames or StartGame
        // did to the body can affect the reading.
        lw.body->SetVelocity({0, 0, c.metresPerSecond});
        lw.w.Tick();
        EXPECT_EQ(lw.main->SpeedText->text, c.text) << c.metresPerSecond << " m/s";
        // Only the label is truncated; the speed field keeps the fraction, 1.8 for the 0.5 m/s
        // row.
        EXPECT_NEAR(lw.main->speed, c.metresPerSecond * 3.6f, 1e-3f);
    }
}

// The overlay is brought in line during the frame update, not by ControlPanel itself, so a Tick is
// needed between the call and each check.
TEST(MainScriptLoop, SecondOverlayFollowsTheGameplayScreen) {
    LevelWorld lw;
    lw.w.Frames(2);
    GameObject* overlay = lw.screen(&UIObj::canvas2);
    EXPECT_FALSE(overlay->activeSelf());
    lw.main->ControlPanel(true);
    lw.w.Tick();
    EXPECT_TRUE(overlay->activeSelf());
    lw.main->ControlPanel(false);
    lw.w.Tick();
    EXPECT_FALSE(overlay->activeSelf());
}

TEST(MainScriptLoop, PauseStopsTheClockAndResumeBringsTheGameBack) {
    LevelWorld lw;
    lw.w.Tick();
    MainScript& m = *lw.main;
    m.StartGame();
    lw.fakes.ads->SetReady(AdFormat::Interstitial, true);

    m.PauseButton();
    EXPECT_FALSE(TimeSystem::check);
    EXPECT_TRUE(DataStorage::IsPause);
    EXPECT_FALSE(lw.screen(&UIObj::GamePlayScreen)->activeSelf());
    EXPECT_TRUE(lw.screen(&UIObj::PauseScreen)->activeSelf());
    // The freeze of the pause panel: the interstitial still comes, a second of real time later.
    m.delay();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
    // The game is frozen at time scale 0, so the wait has to run on real time or it would never
    // end. At 0.9 seconds the one-second wait is not over; at 1.9 both it and the half-second
    // cover have passed.
    lw.w.Seconds(0.9);
    EXPECT_EQ(lw.fakes.ads->ShowRequests(AdFormat::Interstitial), 0);
    lw.w.Seconds(1.0);  // the facade's own half-second cover, then the show
    EXPECT_GE(lw.fakes.ads->ShowRequests(AdFormat::Interstitial), 1);

    // Remembers how many ad calls of any kind were made so far. The search below starts there,
    // because the setup already showed the banner once and that call would otherwise satisfy the
    // check.
    const size_t bannersBefore = lw.fakes.ads->Calls().size();
    m.ResumeButton(0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(TimeSystem::check);
    EXPECT_FALSE(DataStorage::IsPause);
    EXPECT_TRUE(lw.screen(&UIObj::GamePlayScreen)->activeSelf());
    EXPECT_FALSE(lw.screen(&UIObj::PauseScreen)->activeSelf());
    EXPECT_FALSE(lw.screen(&UIObj::ResumeCount)->activeSelf());
    auto calls = lw.fakes.ads->Calls();
    EXPECT_NE(std::find(calls.begin() + bannersBefore, calls.end(), "ShowBanner(banner)"), calls.end())
        << "resume shows the banner again";

    // The countdown's resume: the same without the banner.
    m.PauseButton();
    // Freezes time by hand so that the resume has a stopped clock to undo.
    Time::SetTimeScale(0.f);
    const size_t before = lw.fakes.ads->Calls().size();
    m.MyActualResume();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(TimeSystem::check);
    EXPECT_FALSE(DataStorage::IsPause);
    // Takes a new copy of the call list; the one fetched earlier ends before this resume.
    calls = lw.fakes.ads->Calls();
    EXPECT_EQ(std::find(calls.begin() + before, calls.end(), "ShowBanner(banner)"), calls.end());
}

// A jump runs at time scale 0.8 and returns to 1 when it ends, whether or not the finish line was
// crossed. The helper object and the two cameras are switched off at the end only if it was not
// crossed, since after the finish they are still needed.
TEST(MainScriptLoop, JumpStateSlowsTimeAndLeavesFinishCamerasAlone) {
    struct Case {
        bool finishCrossed;
        bool helpersHidden;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        LevelWorld::Options o;
        o.scene = [](MainScript& m) {
            m.SwitchHelper = GameObject::Create("SwitchHelper");
            m.EffectsCam = GameObject::Create("EffectsCam")->AddComponent<VirtualCamera>();
            m.FalseCam = GameObject::Create("FalseCam")->AddComponent<VirtualCamera>();
        };
        LevelWorld lw(o);
        lw.w.Tick();
        MainScript& m = *lw.main;
        m.JumpAction(true);
        EXPECT_TRUE(m.IsJumping);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.8f);
        // Set between the two calls because the flag matters at the moment the jump ends, as when
        // a car crosses the line in mid-air.
        FinishTrigger::FinishLineCrossed = c.finishCrossed;
        m.JumpAction(false);
        EXPECT_FALSE(m.IsJumping);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
        EXPECT_EQ(m.SwitchHelper->activeSelf(), !c.helpersHidden);
        EXPECT_EQ(m.EffectsCam->gameObject()->activeSelf(), !c.helpersHidden);
        EXPECT_EQ(m.FalseCam->gameObject()->activeSelf(), !c.helpersHidden);
    }
    // The last row leaves this static flag set, which would change how jumps end in later tests.
    FinishTrigger::FinishLineCrossed = false;
}

TEST(MainScriptLoop, JumpCamerasAimAtTheCarAndResetAfterwards) {
    LevelWorld::Options o;
    o.scene = [](MainScript& m) {
        m.SwitchHelper = GameObject::Create("SwitchHelper");
        // Starts switched off so that the later check can tell that EnableEffectsCam turned it on.
        m.SwitchHelper->SetActive(false);
        m.EffectsCam = GameObject::Create("EffectsCam")->AddComponent<VirtualCamera>();
        m.FalseCam = GameObject::Create("FalseCam")->AddComponent<VirtualCamera>();
        GameObject* rig = GameObject::Create("CarCameraRig");
        m.OriginalCamera = GameObject::Create("OriginalCamera", rig->transform())->transform();
        m.jumpCamera = GameObject::Create("JumpCamera", rig->transform())->transform();
        m.finalCamOffset = {0, 5, 0};
    };
    LevelWorld lw(o);
    lw.w.Tick();
    MainScript& m = *lw.main;
    Transform* stay = GameObject::Create("Stay")->transform();
    stay->SetPosition({10, 0, 0});
    m.OriginalCamera->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    m.EnableEffectsCam(stay);
    // The camera's local rotation is saved at the call itself, before any frame has passed.
    EXPECT_LT(Quaternion::Angle(m.CamBackup, Quaternion::Euler(0, 30, 0)), 0.01f);
    lw.w.Frames(2);
    EXPECT_EQ(m.FalseCam->LookAt.get(), lw.player->transform());
    EXPECT_EQ(m.EffectsCam->Follow.get(), stay);
    EXPECT_EQ(m.EffectsCam->LookAt.get(), lw.player->transform());
    // The stay point is raised by finalCamOffset, from (10, 0, 0) to (10, 5, 0). Two frames have
    // passed, so the offset must be added once and not on every frame.
    EXPECT_EQ(stay->position(), Vector3(10, 5, 0));
    EXPECT_TRUE(m.SwitchHelper->activeSelf());

    m.OriginalCamera->SetLocalPosition({1, 2, 3});
    m.jumpCamera->SetLocalPosition({4, 5, 6});
    Time::SetTimeScale(0.8f);
    m.ResetCameraRotation();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(m.EffectsCam->gameObject()->activeSelf());
    EXPECT_FALSE(m.FalseCam->gameObject()->activeSelf());
    EXPECT_EQ(m.OriginalCamera->localPosition(), Vector3::zero());
    EXPECT_EQ(m.jumpCamera->localPosition(), Vector3::zero());
    // The reset goes to the identity rotation, not back to the 30 degrees held in CamBackup.
    EXPECT_LT(Quaternion::Angle(m.OriginalCamera->localRotation(), Quaternion::identity()), 0.01f);
}

TEST(MainScriptLoop, ParkingGlideMovesTheCameraAndRunsTheFinishAction) {
    LevelWorld::Options o;
    o.scene = [](MainScript& m) {
        m.Mcamera = GameObject::Create("MainCamera");
        m.smooth_cam = GameObject::Create("SmoothCamera")->AddComponent<SmoothFollow>();
        m.CampPos = GameObject::Create("CampPos")->transform();
        m.CampPos->SetPosition({0, 10, 0});
    };
    LevelWorld lw(o);
    lw.w.Tick();
    MainScript& m = *lw.main;
    int finished = 0;
    m.OC.AddListener([&] { ++finished; });
    // The coroutine runs up to its first wait inside this call, which is why the flag and the
    // disabled follow camera can be checked without a frame in between.
    m.StartCoroutine(m.stairsFinish());
    EXPECT_TRUE(m.StairsFisinishCamera);
    EXPECT_FALSE(m.smooth_cam->enabled());
    lw.w.Seconds(1.0);
    // One second in, the camera must be past the middle of its way to height 10 but not there yet,
    // and the finish action must not have run. By 2.05 seconds it has run exactly once.
    const float halfway = m.Mcamera->transform()->position().y;
    EXPECT_GT(halfway, 5.f);
    EXPECT_LT(halfway, 10.f);
    EXPECT_EQ(finished, 0);
    lw.w.Seconds(1.05);
    EXPECT_EQ(finished, 1);
    // The follow camera was switched off during the glide, so it has to be brought to the same
    // height or the view would jump when it takes over.
    EXPECT_NEAR(m.smooth_cam->transform()->position().y, m.Mcamera->transform()->position().y, 1e-3f);
}

TEST(MainScriptLoop, SkyTurnsOnlyInSpace) {
    for (int env : {0, 1, 2}) {
        LevelWorld::Options o;
        o.env = env;
        LevelWorld lw(o);
        lw.w.Seconds(1.0);
        lw.main->RotateSky();
        const float rotation = RenderSettings::skybox()->GetFloat("_Rotation");
        // In environment 1 the angle equals the game time itself, one degree per second. Because
        // it is set from the absolute time and not added up, an extra call to RotateSky cannot
        // turn the sky further.
        EXPECT_NEAR(rotation, env == 1 ? Time::time() : 0.f, 1e-4f) << env;
    }
}

// Mode 1 goes to 0, and both 0 and 2 go to 1, so leaving drag mode leads to short stunt.
TEST(MainScriptExits, ModeSelectionSwitchesBetweenStuntAndShortStunt) {
    struct Case {
        int from, to;
    } cases[] = {{0, 1}, {1, 0}, {2, 1}};
    for (const Case& c : cases) {
        LevelWorld::Options o;
        o.mode = c.from;
        LevelWorld lw(o);
        bool menuBuilt = false;
        SceneManager::RegisterScene(2, "MainMenu", [&] { menuBuilt = true; });
        lw.w.Tick();
        // Slow motion from a jump must not be carried into the menu.
        Time::SetTimeScale(0.8f);
        lw.main->ModeSelection();
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
        EXPECT_EQ(DataStorage::CurrentMode(), c.to) << c.from;
        lw.w.Tick();
        EXPECT_TRUE(menuBuilt);
    }
}

TEST(MainScriptExits, MoreAppsOpensTheStoreAddress) {
    LevelWorld lw;
    std::vector<std::string> opened;
    // Catches the command instead of launching a browser and reports success to the caller.
    Device::SetUrlOpener([&](const std::vector<std::string>& argv) {
        opened = argv;
        return true;
    });
    PluginsInitialization::MoreApps = "https://example.org/more";
    lw.main->MoreAppsButton();
    // The opener refers to a local variable, so it is removed before the assertion, which could
    // leave the test early and keep it installed.
    Device::SetUrlOpener(nullptr);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "https://example.org/more");
}

TEST(MainScriptClock, TimeUsedWithoutAnyAllowanceReadsZeroAndExpiryAsksForMoreTime) {
    LevelWorld lw;
    lw.w.Frames(2);
    lw.main->StartGame();
    lw.w.Seconds(1.0);
    TimeSystem::timeConsume();
    // No allowance was ever set, so a second of driving neither counts as time used nor pushes the
    // clock below zero.
    EXPECT_EQ(lw.main->CanvasObj.LCTimeText->text, "00:00") << "levels are untimed";
    EXPECT_FLOAT_EQ(TimeSystem::time_, 0.f);

    // The clock's own step, were a level timed: the read-out and the offer at zero.
    TimeSystem::SetTime(0.05f);
    lw.w.Tick();
    TimeSystem::UpdateTime();
    EXPECT_EQ(lw.main->CanvasObj.TimeText->text, "00:00");
    EXPECT_TRUE(TimeSystem::check);
    lw.w.Tick();
    lw.w.Tick();
    TimeSystem::UpdateTime();
    TimeSystem::UpdateTime();
    EXPECT_FALSE(TimeSystem::check);
    EXPECT_TRUE(lw.screen(&UIObj::WatchVideoScreen)->activeSelf()) << "the more-time offer opens";
    EXPECT_TRUE(DataStorage::Level_Fail);
}

TEST(MainScriptSetup, MoreTimeButtonShowsTheNoVideoNoticeWithoutAVideo) {
    LevelWorld lw;
    lw.w.Tick();
    lw.main->CanvasObj.watchRewardedVideoButton->Press();
    EXPECT_TRUE(lw.screen(&UIObj::NoVideo)->activeSelf());
    // Hidden by hand so that the second press shows whether the notice would come back.
    lw.screen(&UIObj::NoVideo)->SetActive(false);
    lw.fakes.ads->SetReady(AdFormat::Rewarded, true);
    lw.main->CanvasObj.watchRewardedVideoButton->Press();
    EXPECT_FALSE(lw.screen(&UIObj::NoVideo)->activeSelf());
    // The count covers both presses, so it also proves that the first one, made with no video
    // ready, requested nothing.
    EXPECT_EQ(lw.fakes.ads->ShowRequests(AdFormat::Rewarded), 1);
}
