#include <gtest/gtest.h>


#include "app/AutoplayReferee.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/PlayerPrefs.h"
#include "scenarios/GamePlayRun.h"

namespace {

// A headless autoplay run to its end, judged the way the binary judges it.
struct Ended {
    int exitCode = -1;
    std::string line;
};

Ended RunToTheEnd(GamePlayRun& run, AutoplayReferee& referee, double maxSeconds = 400) {
    Engine& engine = run.runtime().engine();
    run.TickUntil([&] { return engine.quitRequested(); }, maxSeconds);
    return {engine.quitRequested() ? engine.exitCode() : -1, referee.resultLine()};
}

struct OfferCase {
    const char* name;
    bool accept;
    int coins;  // Level_1 pays 250, doubled when the offer is taken
    bool offer = true;  // the configuration's doubleRewardOnComplete
};

class AutoplayToTheEnd : public ::testing::TestWithParam<OfferCase> {};

// The autopilot drives Level_1 across the line; the after-level sequence runs
// with the offers answered as asked and ends by loading the next scene.
TEST_P(AutoplayToTheEnd, CompletesLevel1AndStoresTheProgress) {
    GamePlayRun::Options o;
    o.scene.autoplay = true;
    o.scene.acceptOffers = GetParam().accept;
    // The built-in test network plays its videos and earns their rewards by itself.
    o.realServices = true;
    const bool offer = GetParam().offer;
    o.config = [offer](JsonGameData& d) { d.doubleRewardOnComplete = offer; };
    GamePlayRun run(o);
    AutoplayReferee referee;
    run.runtime().engine().AddSystem(&referee);
    const Ended end = RunToTheEnd(run, referee);
    run.runtime().engine().RemoveSystem(&referee);

    EXPECT_EQ(end.exitCode, 0) << end.line;
    EXPECT_NE(end.line.find("level Level_1, outcome complete"), std::string::npos) << end.line;
    EXPECT_NE(end.line.find("coins " + std::to_string(GetParam().coins)), std::string::npos) << end.line;
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Stars 0"), 3);
    EXPECT_EQ(DataStorage::Cash(), GetParam().coins);
    EXPECT_TRUE(run.logged("GP_LvlComp_StntMod_LNo_0"));
}

INSTANTIATE_TEST_SUITE_P(Offers, AutoplayToTheEnd,
                         ::testing::Values(OfferCase{"Declined", false, 250}, OfferCase{"Accepted", true, 500},
                                           OfferCase{"NoOfferConfigured", true, 250, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no respawns allowed, a car steered off the course fails the level: the
// failure panel shows, the run ends with code 3 and the failure event is sent.
TEST(Autoplay, ACarSteeredOffTheCourseFailsWithPolicyZero) {
    GamePlayRun::Options o;
    o.config = [](JsonGameData& d) { d.totalSpwanChance = 0; };
    GamePlayRun run(o);
    AutoplayReferee referee;
    run.runtime().engine().AddSystem(&referee);
    InputScript script;
    // Full gas, and a turn to the left long enough to leave the road.
    script.Button(4.0, "Gas", true).Button(4.5, "Left", true).Button(5.2, "Left", false);
    run.runtime().input().PlayScript(std::move(script));
    const Ended end = RunToTheEnd(run, referee);
    run.runtime().engine().RemoveSystem(&referee);

    EXPECT_EQ(end.exitCode, 3) << end.line;
    EXPECT_NE(end.line.find("outcome failed"), std::string::npos) << end.line;
    EXPECT_TRUE(run.main()->CanvasObj.LevelFailScreen->activeInHierarchy());
    EXPECT_TRUE(run.logged("GP_LvlFail_StntMod_LNo_0"));
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 0);
}

}  // namespace
