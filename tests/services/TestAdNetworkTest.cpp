/*
 * Drives the simulated ad network with engine time and checks what it reports and when. The
 * network counts its latencies in frames of the world but delivers notifications on its own
 * thread, where Inbox records them under a lock. The fixture's Run alternates a tick with
 * WaitIdle, so the recorded order is repeatable and can be compared as a list. A test sets up the
 * network with Make, moves time on, and takes the notifications gathered since the last look.
 */
#include "services/TestAdNetwork.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "support/TestWorld.h"

// Suites start with "Ads" so the thread-sanitizer run picks them up.
namespace {

// Records notifications as they arrive on the network's thread.
struct Inbox {
    // Guards the records below, which the network's thread writes and the test thread takes.
    std::mutex mutex;
    std::vector<std::string> seen;
    std::vector<double> revenue;
    // Starts true and is combined with &=, so a single notification on the main thread turns it
    // false for good.
    bool offMainThread = true;
    // Initialised where the Inbox is constructed, which is the test's own thread.
    std::thread::id main = std::this_thread::get_id();

    // Subscribes to 5 formats times 6 events, plus initialisation, so an unexpected notification
    // shows up in the lists as well. The callbacks capture this, so the Inbox must outlive the
    // network.
    void Listen(TestAdNetwork& net) {
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::MRec,
                           AdFormat::AppOpen})
            for (AdEvent e : {AdEvent::Loaded, AdEvent::LoadFailed, AdEvent::Displayed, AdEvent::Hidden,
                              AdEvent::RewardReceived, AdEvent::RevenuePaid})
                net.Subscribe(f, e, [this, f, e](const std::string& id, const AdInfo& info) {
                    std::lock_guard lock(mutex);
                    seen.push_back(std::string(ToString(f)) + " " + ToString(e) + " " + id);
                    if (e == AdEvent::RevenuePaid) revenue.push_back(info.Revenue);
                    offMainThread &= std::this_thread::get_id() != main;
                });
        net.SubscribeSdkInitialized([this] {
            std::lock_guard lock(mutex);
            seen.push_back("initialized");
            offMainThread &= std::this_thread::get_id() != main;
        });
    }
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        // Hands over the list and leaves it empty, so the next call returns just what came in
        // between.
        return std::exchange(seen, {});
    }
};

class AdsTestNetworkTest : public ::testing::Test {
protected:
    void Make(TestAdNetworkOptions options) {
        net = std::make_unique<TestAdNetwork>(options);
        world.engine().AddSystem(net.get());
        // Listening has to start before InitializeSdk; with a latency of zero the notification
        // could otherwise be missed.
        inbox.Listen(*net);
        net->InitializeSdk();
    }
    void TearDown() override {
        // The engine was given a raw pointer, and net is destroyed before world, so the network is
        // taken out of the engine first.
        if (net) world.engine().RemoveSystem(net.get());
    }
    // Frames of engine time; every notification due is delivered before the next frame.
    void Run(double seconds) {
        // Rounds to the nearest frame: a quotient of 4.999 gives 5 frames rather than 4.
        int frames = static_cast<int>(seconds / world.dt() + 0.5);
        for (int i = 0; i < frames; ++i) {
            world.Tick();
            net->WaitIdle();
        }
    }
    TestWorld world;
    Inbox inbox;
    // Declared last and so destroyed first, while the Inbox its callbacks write to still exists.
    std::unique_ptr<TestAdNetwork> net;
};

TEST_F(AdsTestNetworkTest, InitialisesAndFillsAfterItsLatenciesFromItsOwnThread) {
    // Initialisation takes 0.5 s and a load 1 s. The runs stop on either side: 0.4 and then 0.6 s
    // for the first, 0.9 and then 1.1 s for the second.
    Make({0.5, 1.0, 1.0, false, 0.002, true, 1});
    net->LoadInterstitial("i");  // before initialisation: ignored
    Run(0.4);
    EXPECT_FALSE(net->IsInitialized());
    Run(0.2);
    EXPECT_TRUE(net->IsInitialized());
    EXPECT_EQ(inbox.Take(), (std::vector<std::string>{"initialized"}));
    net->LoadInterstitial("i");
    net->LoadInterstitial("i");  // one load at a time
    Run(0.9);
    EXPECT_FALSE(net->IsInterstitialReady("i"));
    Run(0.2);
    EXPECT_TRUE(net->IsInterstitialReady("i"));
    // One entry for three load calls: the one before initialisation was dropped, and the repeated
    // one did not start a second load.
    EXPECT_EQ(inbox.Take(), (std::vector<std::string>{"INTER Loaded i"}));
    EXPECT_TRUE(inbox.offMainThread);
}

TEST_F(AdsTestNetworkTest, FailingAndZeroFillLoadsReportFailure) {
    // Two separate causes with the same outcome: loads forced to fail despite full fill, and a
    // fill rate of zero without forced failure.
    for (auto [fill, fail] : std::vector<std::pair<double, bool>>{{1.0, true}, {0.0, false}}) {
        Make({0.0, 0.5, fill, fail, 0.002, true, 1});
        Run(0.1);
        inbox.Take();
        net->LoadRewardedAd("r");
        Run(0.6);
        EXPECT_FALSE(net->IsRewardedAdReady("r"));
        EXPECT_EQ(inbox.Take(), (std::vector<std::string>{"REWARDED LoadFailed r"}));
        // The next Make destroys this network, so the engine must let go of its pointer
        // beforehand.
        world.engine().RemoveSystem(net.get());
    }
}

TEST_F(AdsTestNetworkTest, ARewardedVideoEarnsAfterFiveSecondsAndClosesItself) {
    Make({0.0, 0.1, 1.0, false, 0.004, true, 1});
    Run(0.1);
    net->LoadRewardedAd("r");
    Run(0.2);
    inbox.Take();
    net->ShowRewardedAd("r");
    ASSERT_TRUE(net->FullScreenAd());
    EXPECT_EQ(net->FullScreenAd()->label, "Test rewarded video");
    // Stops at 4.9 s, just short of the reward; the next run goes to 5.1 s and sees the reward
    // come before the closing. Display and payment are reported at the start of the show.
    Run(4.9);
    EXPECT_EQ(inbox.Take(), (std::vector<std::string>{"REWARDED Displayed r", "REWARDED RevenuePaid r"}));
    Run(0.2);
    EXPECT_EQ(inbox.Take(), (std::vector<std::string>{"REWARDED RewardReceived r", "REWARDED Hidden r"}));
    EXPECT_FALSE(net->FullScreenAd());
    // Read without the lock, because Run has already waited for the network to deliver everything
    // due.
    EXPECT_EQ(inbox.revenue, (std::vector<double>{0.004}));
    // Shown once: a second show without a new load shows nothing.
    net->ShowRewardedAd("r");
    EXPECT_FALSE(net->FullScreenAd());
}

TEST_F(AdsTestNetworkTest, ClosingRulesWithoutAutoClose) {
    Make({0.0, 0.1, 1.0, false, 0.002, false, 1});
    Run(0.1);
    net->LoadInterstitial("i");
    net->LoadRewardedAd("r");
    Run(0.2);
    net->ShowInterstitial("i");
    Run(1.0);
    // One second into the show the request is refused; after the next run the 2 s are reached and
    // it succeeds.
    EXPECT_FALSE(net->CloseFullScreenAd());  // not before 2 s
    Run(1.0);
    EXPECT_TRUE(net->CloseFullScreenAd());
    Run(0.1);
    inbox.Take();

    net->ShowRewardedAd("r");
    Run(3.0);
    EXPECT_TRUE(net->CloseFullScreenAd());  // may close early, forfeiting the reward
    // Goes well past the five-second mark, to show that no reward arrives late for a video closed
    // at 3 s.
    Run(5.0);
    EXPECT_EQ(inbox.Take(),
              (std::vector<std::string>{"REWARDED Displayed r", "REWARDED RevenuePaid r", "REWARDED Hidden r"}));
}

TEST_F(AdsTestNetworkTest, BannersAreStripsThatPayPerShow) {
    Make({0.0, 0.1, 1.0, false, 0.001, true, 1});
    Run(0.1);
    inbox.Take();
    net->ShowBanner("b");  // not created yet: nothing
    net->CreateBanner("b", AdViewPosition::TopCenter);
    net->ShowBanner("b");
    net->CreateMRec("m", AdViewPosition::BottomLeft);
    net->ShowMRec("m");
    // Visibility changes at once, without a frame, whereas payments are delivered later. The
    // banner's payment therefore still arrives after it was hidden.
    auto strips = net->VisibleStrips();
    ASSERT_EQ(strips.size(), 2u);
    net->HideBanner("b");
    ASSERT_EQ(net->VisibleStrips().size(), 1u);
    EXPECT_EQ(net->VisibleStrips()[0].label, "Test rectangle banner");
    EXPECT_EQ(net->VisibleStrips()[0].position, AdViewPosition::BottomLeft);
    Run(0.1);
    EXPECT_EQ(inbox.Take(), (std::vector<std::string>{"BANNER RevenuePaid b", "MREC RevenuePaid m"}));
}

TEST_F(AdsTestNetworkTest, TheSdkKeyIsNeverWrittenToTheLog) {
    Make({});
    net->SetSdkKey("key-that-must-stay-secret");
    EXPECT_FALSE(world.log().Contains("key-that-must-stay-secret"));
    // The log states that a key was set, so the check above does not pass merely because nothing
    // was written.
    EXPECT_TRUE(world.log().Has("Test ad network: SDK key set"));
}

}  // namespace
