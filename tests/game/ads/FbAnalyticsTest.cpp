/*
 * Follows analytics from its dependency check to recorded events. The facade asks for the check on
 * its first frame, gets the answer on a later one, and then enables collection, starts the remote
 * config fetch and logs in; an unavailable answer stops all of that. Tests create it through
 * MakeFacade and read the recorded events, the log and the fetch count.
 */
#include "game/ads/FbAnalytics.h"

#include <gtest/gtest.h>

#include "game/ads/fbCaller.h"
#include "game/common/ServicesWorld.h"
#include "game/config/RemoteDataHandler.h"

namespace {

class FbAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* go = GameObject::Create("RemoteConfig");
        go->AddComponent<RemoteDataHandler>();
        fetcher = go->AddComponent<RemoteConfigDataFetcher>();
    }
    FbAnalytics* MakeFacade(bool logEnabled = true) {
        auto* fb = GameObject::Create("FbAnalytics")->AddComponent<FbAnalytics>();
        // Set after the component is added but before the first frame, which is when it starts.
        fb->IsLogEnabled = logEnabled;
        return fb;
    }
    ServicesWorld world;
    RemoteConfigDataFetcher* fetcher = nullptr;
};

TEST_F(FbAnalyticsTest, EventsBeforeTheDependencyAnswerAreDropped) {
    FbAnalytics* fb = MakeFacade();
    world.Tick();  // Start: the check is asked, the answer comes on a later frame
    fb->LogEvent("GP_LvlSt_StntMod_LNo_1");
    EXPECT_FALSE(fb->analyticsInitialized);
    world.Tick();
    EXPECT_TRUE(fb->analyticsInitialized);
    EXPECT_EQ(fb->dependencyStatus, DependencyStatus::Available);
    fb->LogEvent("GP_LvlSt_StntMod_LNo_2");
    // The first event is dropped and not queued: only login and the second event are there.
    EXPECT_EQ(world.analytics().names(), (std::vector<std::string>{"login", "GP_LvlSt_StntMod_LNo_2"}));
}

TEST_F(FbAnalyticsTest, StartUpEnablesCollectionStartsTheFetchThenLogsInOnce) {
    MakeFacade();
    world.Frames(10);
    EXPECT_TRUE(world.analytics().collectionEnabled());
    EXPECT_EQ(world.analytics().Count("login"), 1);
    EXPECT_EQ(world.fakes.configSource->fetches, 1);
    std::vector<std::string> expected = {"Enabling data collection.", "Set user properties.", "Fetching data...",
                                         "Logging a login event."};
    std::vector<std::string> seen;
    // Keeps just the four expected lines, so unrelated output does not matter while a wrong order
    // or a repeat still fails.
    for (const auto& line : world.log().Lines())
        if (std::find(expected.begin(), expected.end(), line) != expected.end()) seen.push_back(line);
    EXPECT_EQ(seen, expected);
}

TEST_F(FbAnalyticsTest, QuietFacadeStillStartsAndRecords) {
    FbAnalytics* fb = MakeFacade(false);
    world.Frames(3);
    // Switching the log off silences the messages, not the events.
    fb->LogEvent("EnvSel_city_Next_Btn");
    EXPECT_EQ(world.analytics().names(), (std::vector<std::string>{"login", "EnvSel_city_Next_Btn"}));
    for (const char* line : {"Enabling data collection.", "Set user properties.", "Logging a login event."})
        EXPECT_FALSE(world.log().Has(line)) << line;
}

TEST_F(FbAnalyticsTest, UnavailableDependenciesStopEverythingForTheRun) {
    world.analytics().SetDependencyAnswer(DependencyStatus::UnavailableUpdaterequired);
    FbAnalytics* fb = MakeFacade();
    world.Frames(5);
    fb->LogEvent("VS_MS_Next_VID_2");
    EXPECT_FALSE(fb->analyticsInitialized);
    EXPECT_TRUE(world.analytics().events().empty());
    EXPECT_EQ(world.fakes.configSource->fetches, 0);
    EXPECT_FALSE(fetcher->dataSet);
    bool found = false;
    // 25 is the length of "UnavailableUpdaterequired", and the search asks whether a line ends
    // with it: in a line of 40 characters it must start at 15. The size check keeps the
    // subtraction from wrapping on shorter lines.
    for (const auto& line : world.log().Lines())
        found |= line.size() > 25 && line.rfind("UnavailableUpdaterequired") == line.size() - 25;
    EXPECT_TRUE(found);
}

TEST_F(FbAnalyticsTest, fbCallerForwardsSceneEventsAndGoesQuietAfterShutDown) {
    MakeFacade();
    auto* caller = GameObject::Create("Button")->AddComponent<fbCaller>();
    world.Frames(3);
    caller->sendEvent("MR_BR_D_L_3_E");
    EXPECT_EQ(world.analytics().Count("MR_BR_D_L_3_E"), 1);

    Object::Destroy(FbAnalytics::Instance()->gameObject());
    // The destruction takes effect in this frame. After it the caller's event is dropped without
    // being recorded.
    world.Tick();
    caller->sendEvent("after_quit");
    EXPECT_EQ(world.analytics().Count("after_quit"), 0);
}

}  // namespace
