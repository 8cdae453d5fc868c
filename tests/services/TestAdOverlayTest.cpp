/*
 * Checks that the on-screen overlay mirrors the state of the test ad network and passes a press of
 * the close button back to it. The fixture builds a full set of services around a network with
 * automatic closing switched off, so an ad stays up until a test closes it. Tests act on the
 * network, advance time with Run and then read the overlay's texts, buttons and strips, which
 * follow on a later frame.
 */
#include "services/TestAdOverlay.h"

#include <gtest/gtest.h>

#include "engine/ui/UI.h"
#include "services/FakeConfigTransport.h"
#include "services/GameServices.h"
#include "services/MemoryAnalyticsService.h"
#include "services/MemoryAttributionService.h"
#include "services/TestAdNetwork.h"
#include "support/TestWorld.h"

// "Ads..." for the thread-sanitizer run: the network delivers from its thread.
namespace {

class AdsTestAdOverlayTest : public ::testing::Test {
protected:
    AdsTestAdOverlayTest() {
        auto dispatch = EngineDispatch(world.engine());
        TestAdNetworkOptions options;
        options.initLatency = 0.0;
        // A tenth of a second, so the Run(0.2) after a load is enough for the ad to be ready.
        options.loadLatency = 0.1;
        options.autoClose = false;
        auto net = std::make_unique<TestAdNetwork>(options);
        // Kept before ownership moves into the services; the pointer is valid as long as they
        // live.
        network = net.get();
        services = std::make_unique<GameServices>(
            DeploymentSettings{},
            std::make_unique<RemoteConfigService>(
                std::make_unique<FakeConfigTransport>(std::make_shared<FakeConfigTransport::Control>()), dispatch),
            std::make_unique<MemoryAnalyticsService>(dispatch), std::make_unique<MemoryAttributionService>(),
            std::move(net));
        overlay = TestAdOverlay::CreateIfNeeded();
        network->InitializeSdk();
        Run(0.1);
    }
    // Ends the services, and with them the network, while the world is still there.
    ~AdsTestAdOverlayTest() override { services.reset(); }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / world.dt() + 0.5); ++i) {
            world.Tick();
            network->WaitIdle();
        }
    }
    TestWorld world;
    std::unique_ptr<GameServices> services;
    TestAdNetwork* network = nullptr;
    TestAdOverlay* overlay = nullptr;
};

TEST_F(AdsTestAdOverlayTest, TheCardShowsTheAdvertisementAndClosesOnlyWhenAllowed) {
    ASSERT_NE(overlay, nullptr);
    // A second call returns the existing overlay instead of stacking another.
    EXPECT_EQ(TestAdOverlay::CreateIfNeeded(), overlay);
    EXPECT_FALSE(overlay->card->activeSelf());
    network->LoadInterstitial("inter-1");
    Run(0.2);
    network->ShowInterstitial("inter-1");
    Run(0.5);
    ASSERT_TRUE(overlay->card->activeSelf());
    EXPECT_EQ(overlay->title->text, "Test interstitial");
    // An interstitial can be closed after 2 s. At 0.5 s there are 1.5 left, and the countdown
    // rounds up to 2.
    EXPECT_EQ(overlay->countdown->text, "Close in 2 s");
    EXPECT_FALSE(overlay->closeButton->interactable());
    // Pressing a button that is not interactable must have no effect; the ad is still open
    // afterwards.
    overlay->closeButton->Press();
    Run(0.1);
    EXPECT_TRUE(network->FullScreenAd());

    // Brings the show to 0.5 + 0.1 + 1.6 = 2.2 s, past the limit.
    Run(1.6);
    EXPECT_TRUE(overlay->closeButton->interactable());
    overlay->closeButton->Press();
    Run(0.1);
    EXPECT_FALSE(network->FullScreenAd());
    EXPECT_FALSE(overlay->card->activeSelf());
}

TEST_F(AdsTestAdOverlayTest, ARewardedVideoCountsDownToItsReward) {
    network->LoadRewardedAd("rewarded-1");
    Run(0.2);
    network->ShowRewardedAd("rewarded-1");
    Run(1.0);
    // The reward comes at 5 s, so 4 remain after one. Closing is possible already, at the price of
    // the reward.
    EXPECT_EQ(overlay->countdown->text, "Reward in 4 s");
    EXPECT_TRUE(overlay->closeButton->interactable());
    // At 5.1 s the reward is earned. Without automatic closing the card stays up, so its text can
    // still be read.
    Run(4.1);
    EXPECT_EQ(overlay->countdown->text, "Reward earned");
}

TEST_F(AdsTestAdOverlayTest, BannerStripsFollowTheNetwork) {
    network->CreateBanner("banner-1", AdViewPosition::TopCenter);
    network->ShowBanner("banner-1");
    network->CreateMRec("mrec-1", AdViewPosition::BottomLeft);
    network->ShowMRec("mrec-1");
    Run(0.1);
    EXPECT_TRUE(overlay->bannerStrip->gameObject()->activeSelf());
    ASSERT_TRUE(overlay->rectStrip->gameObject()->activeSelf());
    // A left-hand position anchors the strip at x = 0, the left edge of its parent.
    EXPECT_EQ(overlay->rectStrip->rectTransform()->anchorMin().x, 0.f);
    EXPECT_EQ(overlay->rectStrip->GetComponentInChildren<Text>()->text, "Test rectangle banner (mrec-1)");
    network->HideBanner("banner-1");
    // The network hides the banner at once, but the overlay needs a frame to catch up.
    Run(0.1);
    EXPECT_FALSE(overlay->bannerStrip->gameObject()->activeSelf());
}

}  // namespace
