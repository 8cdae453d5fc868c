/*
 * Runs the facade over a network that answers late and from its own thread, and follows one
 * rewarded video from initialisation to payment and reload. The fixture sets the latencies;
 * RunUntil then steps frames and lets the network settle until a condition holds.
 */
#include <gtest/gtest.h>

#include "game/ads/AdsManagerWrapper.h"
#include "game/common/ServicesWorld.h"
#include "services/TestAdNetwork.h"

// The facade over the built-in test network, whose notifications really come
// from another thread. Named "Ads..." for the thread-sanitizer run.
namespace {

class AdsFacadeOnTestNetworkTest : public ::testing::Test {
protected:
    AdsFacadeOnTestNetworkTest() {
        ResetRunStateForTests();
        auto dispatch = EngineDispatch(world.engine());
        TestAdNetworkOptions options;
        options.initLatency = 0.2;
        options.loadLatency = 0.5;
        auto net = std::make_unique<TestAdNetwork>(options);
        network = net.get();
        DeploymentSettings settings;
        settings.rewardedId = "rewarded-1";
        settings.interstitialId = "inter-1";
        settings.appOpenId = "appopen-1";
        settings.mediationPlatform = "TestPlatform";
        services = std::make_unique<GameServices>(
            settings,
            std::make_unique<RemoteConfigService>(
                std::make_unique<FakeConfigTransport>(std::make_shared<FakeConfigTransport::Control>()), dispatch),
            std::make_unique<MemoryAnalyticsService>(dispatch), std::make_unique<MemoryAttributionService>(),
            std::move(net));
        facade = GameObject::Create("AdsManager")->AddComponent<AdsManagerWrapper>();
        facade->ApplySettings(settings);
        facade->IsDebuggerEnabled = false;
    }
    ~AdsFacadeOnTestNetworkTest() override { services.reset(); }
    // Runs at most maxSeconds of frames, so a condition that stays false ends the wait instead of
    // hanging it. Waiting for the network after each frame keeps simulated time from outrunning
    // its thread.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds / world.dt()); ++i) {
            if (done()) return true;
            world.Tick();
            network->WaitIdle();
        }
        // Catches a condition that became true in the last frame of the loop.
        return done();
    }
    TestWorld world;
    std::unique_ptr<GameServices> services;
    TestAdNetwork* network = nullptr;
    AdsManagerWrapper* facade = nullptr;
};

TEST_F(AdsFacadeOnTestNetworkTest, ARewardedVideoPaysExactlyOnceAfterFiveSeconds) {
    facade->initialize(true);
    // The facade waits about 3 s before its first rewarded load; with 0.2 s to initialise and 0.5
    // s to load, the video is due near 3.7 s, inside the 5 s limit.
    ASSERT_TRUE(RunUntil([&] { return facade->IsRewardedVideoAvailable(); }, 5.0));
    EXPECT_TRUE(facade->appOpenLoaded);
    int paid = 0;
    facade->ShowRewardedVideo([&] { ++paid; });
    ASSERT_TRUE(network->FullScreenAd());
    double shownAt = Time::realtimeAsDouble();
    ASSERT_TRUE(RunUntil([&] { return paid > 0; }, 6.0));
    EXPECT_NEAR(Time::realtimeAsDouble() - shownAt, TestAdNetwork::kRewardAfter, 0.1);
    // Closed by itself, reloaded, and never paid twice.
    ASSERT_TRUE(RunUntil([&] { return facade->IsRewardedVideoAvailable(); }, 2.0));
    // Checked after the reload, so a second payment on closing would have been counted.
    EXPECT_EQ(paid, 1);
    // The cast holds because the fixture passed in a MemoryAttributionService.
    auto& attribution = static_cast<MemoryAttributionService&>(services->attribution());
    ASSERT_FALSE(attribution.reports().empty());
    EXPECT_EQ(attribution.reports()[0].monetizationNetwork, "TestPlatform");
}

}  // namespace
