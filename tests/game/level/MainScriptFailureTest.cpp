#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "game/level/LevelFixture.h"
#include "game/stunts/SteerHelperCustom.h"

// The failure and revival roads of a visit: the respawn policy on a fall, the
// three offers with their grants and declines, the failure panel, its events.

namespace {

// The car is flown out beyond the course, where the air-time watch finds no
// ground; the start (where a respawn lands) has ground under it.
const Vector3 kOffCourse{0, 50, -500};

struct FailureWorld {
    LevelWorld lw;
    explicit FailureWorld(int policy, int mode = 0, int slot = 0)
        : lw([&] {
              LevelWorld::Options o;
              o.mode = mode;
              o.slot = slot;
              o.tweak = [policy](JsonGameData& d) { d.totalSpwanChance = policy; };
              o.scene = [](MainScript& m) {
                  GameObject* ground = GameObject::Create("Ground");
                  ground->transform()->SetPosition({0, -3, 0});
                  ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
                  m.Player->AddComponent<SteerHelperCustom>();
              };
              return o;
          }()) {
        lw.w.Frames(2);
        main().StartGame();
        // On the ground at the start until a test flies the car off.
        lw.MoveTo(main().PreviousCheckPoint->position());
        lw.w.Frames(2);
    }
    MainScript& main() { return *lw.main; }
    GameObject* ui(Ref<GameObject> UIObj::*field) { return lw.screen(field); }
    GameObject* hint(int i) { return main().CanvasObj.failGuid[i].get(); }
    int Events(const std::string& name) { return lw.fakes.analytics->Count(name); }
    // Flies the car off the course for the watch's five seconds and a little more.
    void Fall() {
        lw.MoveTo(kOffCourse);
        lw.body->SetVelocity({0, 0, 10});
        lw.w.Seconds(5.2);
    }
    bool AtStart() { return (lw.player->transform()->position() - main().PreviousCheckPoint->position()).magnitude() < 0.01f; }
};

}  // namespace

TEST(MainScriptFailure, EachRespawnPolicyOnAFall) {
    struct Case {
        int policy;
        // What the first and the second fall lead to.
        bool freeRespawnFirst;
        bool failsAtOnce;
        const char* line;  // a status line the fall writes, if any
    } cases[] = {
        {0, false, true, nullptr},
        {1, false, false, nullptr},
        {2, true, false, nullptr},
        // Outside the configuration's range: treated as 1 so the player is never stuck.
        {7, false, false, "Respawn policy 7 is not 0, 1 or 2; opening the respawn offer"},
        {-1, false, false, "Respawn policy -1 is not 0, 1 or 2; opening the respawn offer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("policy " + std::to_string(c.policy));
        FailureWorld f(c.policy);
        MainScript& m = f.main();
        f.lw.fakes.ads->SetReady(AdFormat::Interstitial, true);
        f.Fall();

        if (c.failsAtOnce) {
            EXPECT_TRUE(DataStorage::Level_Fail);
            EXPECT_FALSE(f.ui(&UIObj::ReSpawnByVideoScreen)->activeSelf()) << "no offer";
            EXPECT_TRUE(f.hint(2)->activeSelf()) << "the On Fall hint";
            EXPECT_EQ(f.Events("GP_LvlFail_StntMod_LNo_0"), 1);
            // The interstitial 2 s after the fall (then its own 0.5 s behind the loading panel).
            EXPECT_EQ(f.lw.fakes.ads->ShowRequests(AdFormat::Interstitial), 0);
            f.lw.w.Seconds(2.6);
            EXPECT_EQ(f.lw.fakes.ads->ShowRequests(AdFormat::Interstitial), 1);
            EXPECT_TRUE(f.ui(&UIObj::LevelFailScreen)->activeSelf());
            EXPECT_EQ(m.reSpawnCount, 0);
            continue;
        }

        if (c.freeRespawnFirst) {
            EXPECT_FALSE(f.ui(&UIObj::ReSpawnByVideoScreen)->activeSelf()) << "the first fall needs no panel";
            EXPECT_TRUE(f.AtStart());
            EXPECT_FALSE(DataStorage::Level_Fail);
            EXPECT_EQ(m.reSpawnCount, 1);
            EXPECT_TRUE(f.ui(&UIObj::GamePlayScreen)->activeSelf());
            f.lw.w.Frames(5);  // ground again: the next spell starts a new watch
            f.Fall();
        }
        // The respawn offer: the car frozen where it fell, the clock stopped, the game covered.
        EXPECT_TRUE(f.ui(&UIObj::ReSpawnByVideoScreen)->activeSelf());
        EXPECT_FALSE(f.ui(&UIObj::GamePlayScreen)->activeSelf());
        EXPECT_TRUE(f.ui(&UIObj::NoVideo)->activeSelf()) << "no rewarded video is loaded";
        EXPECT_TRUE(DataStorage::Level_Fail);
        EXPECT_TRUE(f.lw.body->isKinematic());
        EXPECT_EQ(f.lw.body->velocity(), Vector3::zero());
        EXPECT_FALSE(TimeSystem::check);
        EXPECT_FALSE(f.ui(&UIObj::LevelFailScreen)->activeSelf());
        if (c.line) {
            EXPECT_EQ(f.lw.w.log().Count(c.line), 1);
        }

        // The grant puts the car back at the last checkpoint, driving on.
        const int before = m.reSpawnCount;
        m.ReSpawnAfterVideo();
        EXPECT_TRUE(f.AtStart());
        EXPECT_FALSE(f.lw.body->isKinematic());
        EXPECT_FALSE(f.ui(&UIObj::ReSpawnByVideoScreen)->activeSelf());
        EXPECT_TRUE(f.ui(&UIObj::GamePlayScreen)->activeSelf());
        EXPECT_TRUE(TimeSystem::check);
        EXPECT_FALSE(DataStorage::Level_Fail);
        EXPECT_EQ(m.reSpawnCount, before + 1);
        EXPECT_EQ(f.Events("GP_UserRespawnByAd_LNo_0"), before + 1);
        EXPECT_EQ(f.Events("GP_LvlFail_StntMod_LNo_0"), 0);
    }
}

TEST(MainScriptFailure, FreeRespawnIsSpentByAnyEarlierRespawnAndAFallDuringTheHealthOfferIsIgnored) {
    // A fall-zone respawn counts: the policy-2 fall after it opens the offer.
    {
        FailureWorld f(2);
        f.main().ReSpawnAfterVideo();  // what a fall zone does
        f.lw.w.Frames(3);
        f.Fall();
        EXPECT_TRUE(f.ui(&UIObj::ReSpawnByVideoScreen)->activeSelf());
        EXPECT_EQ(f.main().reSpawnCount, 1);
    }
    // The health offer is open (the car frozen, where it was when health ran out):
    // the air-time watch's fall does nothing.
    {
        FailureWorld f(2);
        f.lw.MoveTo(kOffCourse);
        f.main().ReHealthByVideo();
        f.lw.w.Seconds(6.0);
        EXPECT_TRUE(f.ui(&UIObj::HealthVideo)->activeSelf());
        EXPECT_FALSE(f.ui(&UIObj::ReSpawnByVideoScreen)->activeSelf());
        EXPECT_EQ(f.main().reSpawnCount, 0) << "no free respawn either";
        EXPECT_TRUE(f.lw.body->isKinematic());
        EXPECT_EQ(f.Events("GP_UserRespawnByAd_LNo_0"), 0);
    }
}

TEST(MainScriptFailure, GrantsOfTheHealthAndMoreTimeOffers) {
    FailureWorld f(1);
    MainScript& m = f.main();
    m.health = -1.f;
    m.CanvasObj.HealthBar->fillAmount = 0.f;
    m.ReHealthByVideo();
    EXPECT_TRUE(f.ui(&UIObj::HealthVideo)->activeSelf());
    EXPECT_FALSE(f.ui(&UIObj::GamePlayScreen)->activeSelf());
    EXPECT_TRUE(f.lw.body->isKinematic());
    EXPECT_FALSE(TimeSystem::check);
    m.TimeRewardedPanel();
    EXPECT_FALSE(f.ui(&UIObj::WatchVideoScreen)->activeSelf()) << "one offer at a time";

    m.ReHealthAfterVideo();
    EXPECT_FLOAT_EQ(m.health, 100.f);
    EXPECT_FLOAT_EQ(m.CanvasObj.HealthBar->fillAmount, 1.f);
    EXPECT_FALSE(f.ui(&UIObj::HealthVideo)->activeSelf());
    EXPECT_TRUE(f.ui(&UIObj::GamePlayScreen)->activeSelf());
    EXPECT_FALSE(f.lw.body->isKinematic());
    EXPECT_TRUE(TimeSystem::check);
    EXPECT_FALSE(DataStorage::Level_Fail);
    EXPECT_EQ(f.Events("GP_UserGetHealthByAd_LNo_0"), 1);

    // More time: exactly 120 s left, 120 s more granted in all.
    TimeSystem::TotalTime = 30.f;
    TimeSystem::time_ = 0.f;
    m.TimeRewardedPanel();
    EXPECT_TRUE(f.ui(&UIObj::WatchVideoScreen)->activeSelf());
    EXPECT_TRUE(DataStorage::Level_Fail);
    EXPECT_TRUE(f.lw.body->isKinematic());
    m.GetMoreTime();
    EXPECT_FLOAT_EQ(TimeSystem::time_, 120.f);
    EXPECT_FLOAT_EQ(TimeSystem::TotalTime, 150.f);
    EXPECT_TRUE(TimeSystem::check);
    EXPECT_FALSE(f.ui(&UIObj::WatchVideoScreen)->activeSelf());
    EXPECT_TRUE(f.ui(&UIObj::GamePlayScreen)->activeSelf());
    EXPECT_FALSE(DataStorage::Level_Fail);
    EXPECT_FALSE(f.lw.body->isKinematic());
    EXPECT_EQ(f.Events("GP_UserGetTimeByAD_LNo_0"), 1);
    EXPECT_EQ(f.Events("GP_LvlFail_StntMod_LNo_0"), 0);

    // No offer opens once the level is complete.
    DataStorage::level_complete = true;
    m.ReHealthByVideo();
    m.TimeRewardedPanel();
    m.RespawnVideoCanvas();
    EXPECT_FALSE(f.ui(&UIObj::HealthVideo)->activeSelf());
    EXPECT_FALSE(f.ui(&UIObj::WatchVideoScreen)->activeSelf());
    EXPECT_FALSE(f.ui(&UIObj::ReSpawnByVideoScreen)->activeSelf());
    DataStorage::ResetAll();
}

TEST(MainScriptFailure, DecliningAnOfferShowsItsHintThenTheFailurePanelAfterItsDelay) {
    struct Case {
        const char* name;
        void (MainScript::*open)();
        void (MainScript::*decline)();
        Ref<GameObject> UIObj::*panel;
        int hint;
        double panelAfter;  // seconds of game time before the black cover's 0.4 s
        bool interstitial;
    } cases[] = {
        {"more time", &MainScript::TimeRewardedPanel, &MainScript::WatchVideoClose, &UIObj::WatchVideoScreen, 0, 0.0,
         false},
        {"health", &MainScript::ReHealthByVideo, &MainScript::ReHealthWatchVideoClose, &UIObj::HealthVideo, 1, 0.0,
         false},
        {"respawn", &MainScript::ReSpawnByVideo, &MainScript::RespawnWatchVideoClose, &UIObj::ReSpawnByVideoScreen, 2,
         2.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FailureWorld f(1);
        MainScript& m = f.main();
        f.lw.fakes.ads->SetReady(AdFormat::Interstitial, true);
        (m.*c.open)();
        ASSERT_TRUE(f.ui(c.panel)->activeSelf());
        (m.*c.decline)();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(f.hint(i)->activeSelf(), i == c.hint) << "hint " << i;
        EXPECT_FALSE(TimeSystem::check);
        EXPECT_TRUE(DataStorage::Level_Fail) << "stays set: the visit has failed";
        EXPECT_EQ(f.Events("GP_LvlFail_StntMod_LNo_0"), 1);
        EXPECT_EQ(f.lw.w.log().Count("ButtonPressed"), c.interstitial ? 1 : 0);
        EXPECT_TRUE(f.ui(c.panel)->activeSelf()) << "the offer leaves 0.1 s later";
        f.lw.w.Seconds(0.12);
        EXPECT_FALSE(f.ui(c.panel)->activeSelf());

        f.lw.w.Seconds(c.panelAfter + 0.2);
        EXPECT_FALSE(f.ui(&UIObj::LevelFailScreen)->activeSelf()) << "not before its delay";
        EXPECT_EQ(f.lw.fakes.ads->ShowRequests(AdFormat::Interstitial), c.interstitial ? 1 : 0)
            << "the respawn decline's interstitial comes at once";
        f.lw.w.Seconds(0.2);
        EXPECT_TRUE(f.ui(&UIObj::LevelFailScreen)->activeSelf());

        // The failed visit opens no further offer, and a grant or second tap changes nothing.
        m.ReSpawnByVideo();
        m.ReHealthByVideo();
        m.TimeRewardedPanel();
        m.RespawnVideoCanvas();
        m.ReSpawnAfterVideo();
        m.ReHealthAfterVideo();
        m.GetMoreTime();
        (m.*c.decline)();
        f.lw.w.Seconds(3.0);
        EXPECT_FALSE(f.ui(&UIObj::ReSpawnByVideoScreen)->activeSelf());
        EXPECT_FALSE(f.ui(&UIObj::HealthVideo)->activeSelf());
        EXPECT_FALSE(f.ui(&UIObj::WatchVideoScreen)->activeSelf());
        EXPECT_FALSE(f.ui(&UIObj::GamePlayScreen)->activeSelf());
        EXPECT_TRUE(f.ui(&UIObj::LevelFailScreen)->activeSelf());
        EXPECT_FALSE(TimeSystem::check);
        EXPECT_EQ(m.reSpawnCount, 0);
        EXPECT_EQ(f.Events("GP_LvlFail_StntMod_LNo_0"), 1);
        EXPECT_EQ(f.Events("GP_UserRespawnByAd_LNo_0") + f.Events("GP_UserGetHealthByAd_LNo_0") +
                      f.Events("GP_UserGetTimeByAD_LNo_0"),
                  0);
        EXPECT_EQ(f.lw.fakes.ads->ShowRequests(AdFormat::Interstitial), c.interstitial ? 1 : 0);
    }
}

TEST(MainScriptFailure, FailureEventPerModeAndReasonsWithoutAHint) {
    struct Case {
        int mode, slot;
        const char* reason;
        const char* event;  // nullptr: none
        int hint;
    } cases[] = {
        {0, 1, "On Fall", "GP_LvlFail_StntMod_LNo_1", 2},
        {1, 12, "Low Health", "GP_LvlFail_StntMod_short_LNo_2", 1},
        {2, 20, "Time Up", "GP_LvlFail_DragMod_LNo_0", 0},
        {0, 0, "Crash", "GP_LvlFail_StntMod_LNo_0", -1},
        {5, 0, "On Fall", nullptr, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.reason);
        FailureWorld f(1, c.mode, c.slot);
        f.main().OnLevelFail(c.reason, 0.f);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(f.hint(i)->activeSelf(), i == c.hint) << "hint " << i;
        int failEvents = 0;
        for (const auto& n : f.lw.fakes.analytics->names())
            if (n.rfind("GP_LvlFail_", 0) == 0) {
                ++failEvents;
                EXPECT_EQ(n, c.event ? c.event : "");
            }
        EXPECT_EQ(failEvents, c.event ? 1 : 0);
        f.lw.w.Seconds(0.5);
        EXPECT_TRUE(f.ui(&UIObj::LevelFailScreen)->activeSelf());
    }
}

TEST(MainScriptFailure, RealTimeWaitsRunAtTimeScaleZero) {
    struct Case {
        bool configured, loaded;
        int shows;
    } cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.configured) + std::to_string(c.loaded));
        FailureWorld f(1);
        f.lw.config->m_JsonData.levelfaiedAd = c.configured;
        f.lw.fakes.ads->SetReady(AdFormat::Interstitial, c.loaded);
        // The failure panel with the game frozen: its cover and the advertisement run on real time.
        f.main().OnLevelFail("Time Up", 0.f);
        Time::SetTimeScale(0.f);
        f.lw.w.Seconds(0.5);
        EXPECT_TRUE(f.ui(&UIObj::LevelFailScreen)->activeSelf());
        f.main().levelFailedAd();
        f.lw.w.Seconds(0.9);
        EXPECT_EQ(f.lw.fakes.ads->ShowRequests(AdFormat::Interstitial), 0) << "a second of real time first";
        f.lw.w.Seconds(0.7);  // and the facade's own half second behind its loading panel
        EXPECT_EQ(f.lw.fakes.ads->ShowRequests(AdFormat::Interstitial), c.shows);
    }
}

TEST(MainScriptFailure, RespawnOfferShowsTheNoVideoNoticeOnlyWithoutAVideoOrNetwork) {
    struct Case {
        bool videoReady;
        NetworkReachability net;
        bool notice;
    } cases[] = {{true, NetworkReachability::ReachableViaLocalAreaNetwork, false},
                 {false, NetworkReachability::ReachableViaLocalAreaNetwork, true},
                 {true, NetworkReachability::NotReachable, true}};
    for (const Case& c : cases) {
        FailureWorld f(1);
        f.lw.fakes.ads->SetReady(AdFormat::Rewarded, c.videoReady);
        Device::SetReachabilityOverride(c.net);
        f.main().RespawnVideoCanvas();
        Device::SetReachabilityOverride(std::nullopt);
        EXPECT_TRUE(f.ui(&UIObj::ReSpawnByVideoScreen)->activeSelf());
        EXPECT_EQ(f.ui(&UIObj::NoVideo)->activeSelf(), c.notice) << c.videoReady;
    }
}
