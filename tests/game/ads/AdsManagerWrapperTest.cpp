/*
 * Checks the ad facade call by call against a fake network. Tests fire network events through Fire
 * and compare the journal of calls, the facade's flags and the panels it toggles, either at once
 * or after some frames. The split matters: reloads, retries and loaded flags follow inside the
 * network's call, while initialisation, payment and revenue reports wait for the next frame. The
 * last two tests fire events from a second thread while frames run or the facade is destroyed.
 */
#include "game/ads/AdsManagerWrapper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "game/common/ServicesWorld.h"
#include "game/config/RemoteDataHandler.h"

// Suites start with "Ads" so the thread-sanitizer run picks them up.
namespace {

// Each format has its own id, so a journal entry names the ad it belongs to. The fixture calls
// this twice, once for the services and once for the facade, which must agree on the ids.
DeploymentSettings Settings() {
    DeploymentSettings s;
    s.sdkKey = "very-secret-sdk-key";
    s.interstitialId = "inter-1";
    s.rewardedId = "rewarded-1";
    s.bannerId = "banner-1";
    s.rectBannerId = "mrec-1";
    s.appOpenId = "appopen-1";
    s.testDevices = {"device-a"};
    s.mediationPlatform = "TestPlatform";
    return s;
}

class AdsFacadeTest : public ::testing::Test {
protected:
    AdsFacadeTest() : world(Settings()) {
        auto* go = GameObject::Create("AdsManager");
        facade = go->AddComponent<AdsManagerWrapper>();
        facade->ApplySettings(Settings());
        facade->LoadingAdBG = GameObject::Create("LoadingAdBG");
        facade->LoadingAdBG->SetActive(false);
        facade->RectBannerBG = GameObject::Create("RectBannerBG");
        facade->RectBannerBG->SetActive(false);
        facade->topBarToggle = [this](bool shown) { topBar.push_back(shown); };
        // Gives the facade its first frame before the test body; the test device identifiers are
        // in the journal by then.
        world.Tick();
    }
    // The network reports ready; the facade's step runs at the next frame.
    void Initialize() {
        facade->initialize(true);
        ads().FireSdkInitialized();
        world.Tick();
        ASSERT_TRUE(facade->InitSucceded);
    }
    FakeAdNetwork& ads() { return world.ads(); }
    // Picks the id that Settings gave the format, with MRec as the remaining case. Apart from the
    // network it uses only its arguments and locals, which lets the threaded tests call it from a
    // second thread.
    void Fire(AdFormat format, AdEvent event, AdInfo info = {}) {
        const std::string id = format == AdFormat::Rewarded       ? "rewarded-1"
                               : format == AdFormat::Interstitial ? "inter-1"
                               : format == AdFormat::AppOpen      ? "appopen-1"
                               : format == AdFormat::Banner       ? "banner-1"
                                                                  : "mrec-1";
        ads().Fire(format, event, id, info);
    }
    // Calls made since `from` in the journal.
    std::vector<std::string> CallsSince(size_t from) {
        // Works on a copy of the journal. The clamp keeps the start within it: of five calls, from
        // = 3 returns the last two, and from = 9 returns none instead of forming an iterator past
        // the end.
        auto all = ads().Calls();
        return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
    }

    ServicesWorld world;
    AdsManagerWrapper* facade = nullptr;
    std::vector<bool> topBar;
};

TEST_F(AdsFacadeTest, InitialisationPassesConsentAndKeyAndNeverLogsTheKey) {
    EXPECT_TRUE(ads().Called("SetTestDeviceAdvertisingIdentifiers(device-a)"));
    size_t mark = ads().Calls().size();
    facade->initialize(false);
    // The exact order is compared: consent and key are handed over before the network is started.
    EXPECT_EQ(CallsSince(mark), (std::vector<std::string>{"SetHasUserConsent(false)", "SetSdkKey", "InitializeSdk"}));
    EXPECT_EQ(ads().sdkKey(), "very-secret-sdk-key");
    EXPECT_TRUE(world.log().Has("InitCalled"));
    EXPECT_FALSE(facade->InitSucceded);

    mark = ads().Calls().size();
    ads().FireSdkInitialized();
    EXPECT_FALSE(facade->InitSucceded);  // acted on in the frame, not on the network's call
    world.Tick();
    EXPECT_TRUE(facade->InitSucceded);
    EXPECT_TRUE(world.log().Has("InitSuccess"));
    EXPECT_EQ(CallsSince(mark), (std::vector<std::string>{"LoadAppOpenAd(appopen-1)", "LoadBanner(banner-1)",
                                                          "ShowMediationDebugger", "SetCreativeDebuggerEnabled(true)"}));
    // Searched once start-up is complete, so lines logged by both steps are covered.
    EXPECT_FALSE(world.log().Contains("very-secret-sdk-key"));
}

TEST_F(AdsFacadeTest, WithoutTheDebuggerTheCreativeDebuggerIsSwitchedOff) {
    facade->IsDebuggerEnabled = false;
    Initialize();
    EXPECT_FALSE(ads().Called("ShowMediationDebugger"));
    EXPECT_TRUE(ads().Called("SetCreativeDebuggerEnabled(false)"));
}

TEST_F(AdsFacadeTest, InterstitialAndRewardedLoadThreeSecondsOfGameTimeLater) {
    Initialize();
    // The wait starts after the initialisation frame: at 2.9 s neither load has been asked for, at
    // 3.1 s one of each has.
    world.Seconds(2.9);
    EXPECT_EQ(ads().LoadRequests(AdFormat::Interstitial), 0);
    EXPECT_EQ(ads().LoadRequests(AdFormat::Rewarded), 0);
    world.Seconds(0.2);
    EXPECT_EQ(ads().LoadRequests(AdFormat::Interstitial), 1);
    EXPECT_EQ(ads().LoadRequests(AdFormat::Rewarded), 1);
}

TEST_F(AdsFacadeTest, BeforeInitialisationNothingIsShownOrHidden) {
    // With ads ready in the network, the silence below comes from the facade not being initialised
    // and not from a lack of ads.
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) ads().SetReady(f, true);
    size_t mark = ads().Calls().size();
    int paid = 0;
    facade->ShowInterstitial();
    facade->ShowRewardedVideo([&] { ++paid; });
    facade->ShowSmartBanner();
    facade->HideBanner();
    facade->ShowRectBanner(AdViewPosition::BottomLeft);
    facade->HideRectBanner();
    facade->ShowAppOpen();
    // Outlasts the 1.5 s interstitial sequence, so a delayed show would be in the journal.
    world.Seconds(2.0);
    EXPECT_TRUE(CallsSince(mark).empty());
    EXPECT_TRUE(topBar.empty());
    EXPECT_FALSE(facade->LoadingAdBG->activeSelf());
    EXPECT_FALSE(facade->IsRewardedVideoAvailable());
    // The one exception: the interstitial question goes straight to the network.
    EXPECT_TRUE(facade->IsInterstitialAvailable());
    EXPECT_EQ(paid, 0);
}

TEST_F(AdsFacadeTest, AnEarnedRewardPaysOnceOnTheNextFrameEvenWhilePaused) {
    Initialize();
    ads().SetReady(AdFormat::Rewarded, true);
    ASSERT_TRUE(facade->IsRewardedVideoAvailable());
    int paid = 0;
    Time::SetTimeScale(0.f);
    facade->ShowRewardedVideo([&] { ++paid; });
    EXPECT_EQ(ads().ShowRequests(AdFormat::Rewarded), 1);
    Fire(AdFormat::Rewarded, AdEvent::Displayed);
    Fire(AdFormat::Rewarded, AdEvent::RewardReceived);
    EXPECT_EQ(paid, 0);  // never inside the network's call
    world.Tick();
    EXPECT_EQ(paid, 1);
    Fire(AdFormat::Rewarded, AdEvent::Hidden);
    world.Frames(5);
    Time::SetTimeScale(1.f);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdsFacadeTest, NoVideoReadyMeansALoadAndACallbackThatNeverRuns) {
    Initialize();
    int paid = 0;
    int loadsBefore = ads().LoadRequests(AdFormat::Rewarded);
    facade->ShowRewardedVideo([&] { ++paid; });
    EXPECT_EQ(ads().LoadRequests(AdFormat::Rewarded), loadsBefore + 1);
    EXPECT_EQ(ads().ShowRequests(AdFormat::Rewarded), 0);
    // The load completes later, and even a stray reward notification arrives.
    ads().SetReady(AdFormat::Rewarded, true);
    Fire(AdFormat::Rewarded, AdEvent::Loaded);
    Fire(AdFormat::Rewarded, AdEvent::RewardReceived);
    world.Frames(3);
    EXPECT_EQ(paid, 0);
    // The callback was not kept when no video was ready, so the late reward found nothing to call.
    EXPECT_FALSE(facade->RewardHandle);
}

TEST_F(AdsFacadeTest, AVideoClosedBeforeTheRewardPaysNothingAndReloads) {
    Initialize();
    ads().SetReady(AdFormat::Rewarded, true);
    int paid = 0, opened = 0;
    facade->RewardOpenHandle = [&] { ++opened; };
    facade->ShowRewardedVideo([&] { ++paid; });
    // Read after the show and before the events, so the extra load counted below is the one Hidden
    // asks for, without a frame in between.
    int loads = ads().LoadRequests(AdFormat::Rewarded);
    Fire(AdFormat::Rewarded, AdEvent::Displayed);
    Fire(AdFormat::Rewarded, AdEvent::Hidden);
    EXPECT_EQ(ads().LoadRequests(AdFormat::Rewarded), loads + 1);
    world.Frames(3);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(facade->RewardOpenHandle);
    // The open callback was one-shot.
    Fire(AdFormat::Rewarded, AdEvent::Displayed);
    world.Tick();
    EXPECT_EQ(opened, 1);
}

TEST_F(AdsFacadeTest, FailedAppOpenLoadsRetryUntilTheMenuHasRunItsLogic) {
    Initialize();
    // Already counts the load made on initialisation; the failure below adds one more.
    int loads = ads().LoadRequests(AdFormat::AppOpen);
    Fire(AdFormat::AppOpen, AdEvent::Loaded);
    EXPECT_TRUE(facade->appOpenLoaded);
    Fire(AdFormat::AppOpen, AdEvent::LoadFailed);
    EXPECT_FALSE(facade->appOpenLoaded);
    EXPECT_EQ(ads().LoadRequests(AdFormat::AppOpen), loads + 1);  // at once, no frame needed

    // From here failures no longer lead to a load. The three frames rule out one put off to a
    // later frame, and the total stays at loads + 1.
    facade->showCalled = true;
    Fire(AdFormat::AppOpen, AdEvent::LoadFailed);
    world.Frames(3);
    EXPECT_EQ(ads().LoadRequests(AdFormat::AppOpen), loads + 1);
}

TEST_F(AdsFacadeTest, TheLoadingPanelCoversAnInterstitialForOneAndAHalfRealSeconds) {
    Initialize();
    ads().SetReady(AdFormat::Interstitial, true);
    Time::SetTimeScale(0.f);
    facade->ShowInterstitial();
    EXPECT_TRUE(facade->LoadingAdBG->activeSelf());
    int shownAt = -1, hiddenAt = -1;
    // Both marks keep the first frame on which they hold. The limit of 150 frames is 3 s, twice
    // the expected 75 frames, so a panel that never closes fails the checks instead of looping on.
    for (int frame = 1; frame <= 150 && hiddenAt < 0; ++frame) {
        world.Tick();
        if (shownAt < 0 && ads().ShowRequests(AdFormat::Interstitial) == 1) shownAt = frame;
        if (!facade->LoadingAdBG->activeSelf()) hiddenAt = frame;
    }
    Time::SetTimeScale(1.f);
    EXPECT_EQ(shownAt, 25);   // 0.5 s at 0.02 s a frame
    EXPECT_EQ(hiddenAt, 75);  // 1.5 s
}

TEST_F(AdsFacadeTest, AnInterstitialThatIsNotReadyIsLoadedInsteadAndReloadedAfterClosing) {
    Initialize();
    int loads = ads().LoadRequests(AdFormat::Interstitial);
    facade->ShowInterstitial();
    EXPECT_EQ(ads().LoadRequests(AdFormat::Interstitial), loads + 1);
    EXPECT_FALSE(facade->LoadingAdBG->activeSelf());
    // 2 s passes the 0.5 s show delay but stays short of the 3 s after which the facade loads by
    // itself, which would add a load and upset the count of loads + 2.
    world.Seconds(2.0);
    EXPECT_EQ(ads().ShowRequests(AdFormat::Interstitial), 0);
    Fire(AdFormat::Interstitial, AdEvent::Hidden);
    EXPECT_EQ(ads().LoadRequests(AdFormat::Interstitial), loads + 2);
}

TEST_F(AdsFacadeTest, BannersComeWithTheTopBarAndTheRectangleWithItsBackdrop) {
    Initialize();
    size_t mark = ads().Calls().size();
    facade->ShowSmartBanner();
    facade->HideBanner();
    facade->ShowRectBanner(AdViewPosition::BottomLeft);
    EXPECT_TRUE(facade->RectBannerBG->activeSelf());
    facade->HideRectBanner();
    EXPECT_FALSE(facade->RectBannerBG->activeSelf());
    EXPECT_EQ(CallsSince(mark),
              (std::vector<std::string>{"CreateBanner(banner-1,TopCenter)",
                                        "SetBannerExtraParameter(banner-1,adaptive_banner,true)",
                                        "ShowBanner(banner-1)", "HideBanner(banner-1)", "CreateMRec(mrec-1,BottomLeft)",
                                        "ShowMRec(mrec-1)", "HideMRec(mrec-1)"}));
    // The single true comes first, from the smart banner; showing the rectangle does not raise the
    // bar again.
    EXPECT_EQ(topBar, (std::vector<bool>{true, false, false}));
    Fire(AdFormat::Banner, AdEvent::Loaded);
    EXPECT_TRUE(facade->bannerLoaded);
}

TEST_F(AdsFacadeTest, EveryPaidImpressionIsReportedToAnalyticsAndAttribution) {
    GameObject::Create("FbAnalytics")->AddComponent<FbAnalytics>();
    // Analytics needs these frames: the first asks for the dependency check and a later one brings
    // the answer. Before that an impression would not reach it.
    world.Frames(2);
    ASSERT_TRUE(FbAnalytics::Instance()->analyticsInitialized);
    Initialize();
    AdInfo info;
    info.NetworkName = "NetworkA";
    info.Revenue = 0.0125;
    Fire(AdFormat::Rewarded, AdEvent::RevenuePaid, info);
    EXPECT_EQ(world.analytics().Count("ad_impression"), 0);  // reported from the frame
    world.Tick();

    ASSERT_EQ(world.analytics().Count("ad_impression"), 1);
    auto events = world.analytics().events();
    // Refers into the local copy made above, which has to outlive it.
    const auto& params = events.back().parameters;
    std::vector<std::string> names;
    for (const auto& p : params) names.push_back(p.name);
    // The order is fixed here, and the checks below rely on it when they index params 0 to 5.
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value",
                                               "currency"}));
    EXPECT_EQ(std::get<std::string>(params[0].value), "TestPlatform");
    EXPECT_EQ(std::get<std::string>(params[1].value), "NetworkA");
    EXPECT_EQ(std::get<std::string>(params[2].value), "rewarded-1");
    EXPECT_EQ(std::get<std::string>(params[3].value), "REWARDED");
    EXPECT_DOUBLE_EQ(std::get<double>(params[4].value), 0.0125);
    EXPECT_EQ(std::get<std::string>(params[5].value), "USD");

    auto reports = world.attribution().reports();
    ASSERT_EQ(reports.size(), 1u);
    // Attribution gets the configured platform here, not NetworkA, which analytics received as
    // ad_source.
    EXPECT_EQ(reports[0].monetizationNetwork, "TestPlatform");
    EXPECT_EQ(reports[0].mediationNetwork, MediationNetwork::TestMediation);
    EXPECT_DOUBLE_EQ(reports[0].revenue, 0.0125);
    EXPECT_EQ(reports[0].currency, "USD");
    using P = std::pair<std::string, std::string>;
    // Compared pair by pair, so order counts as well; ad_unit and ad_type follow the ad that was
    // fired.
    EXPECT_EQ(reports[0].additionalParameters,
              (std::vector<P>{{"country", "US"}, {"ad_unit", "rewarded-1"}, {"ad_type", "REWARDED"},
                              {"placement", "place"}, {"ecpm_payload", "encrypt"}, {"custom", "foo"},
                              {"custom_2", "bar"}, {"af_quantity", "1"}}));
}

TEST_F(AdsFacadeTest, BeforeAnalyticsStartsOnlyAttributionHearsOfRevenue) {
    // Set before the component exists, so its check gets this answer and analytics stays off. Each
    // of the four formats fired below still leaves one attribution report.
    world.analytics().SetDependencyAnswer(DependencyStatus::UnavailableOther);
    GameObject::Create("FbAnalytics")->AddComponent<FbAnalytics>();
    world.Frames(2);
    Initialize();
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Banner, AdFormat::MRec, AdFormat::AppOpen})
        Fire(f, AdEvent::RevenuePaid);
    world.Tick();
    EXPECT_EQ(world.analytics().Count("ad_impression"), 0);
    EXPECT_EQ(world.attribution().reports().size(), 4u);
}

TEST_F(AdsFacadeTest, ASecondFacadeRemovesItself) {
    // The handle turns null once the object is destroyed, where a raw pointer would dangle.
    Ref<GameObject> second(GameObject::Create("AdsManager2"));
    second->AddComponent<AdsManagerWrapper>();
    world.Tick();
    EXPECT_FALSE(second.get());
    EXPECT_EQ(AdsManagerWrapper::Instance.get(), facade);
    EXPECT_TRUE(facade->gameObject()->dontDestroyOnLoad());
}

// --- Notifications from another thread --------------------------------------------------------

TEST_F(AdsFacadeTest, NotificationsFromAnotherThreadAreActedOnInTheFrame) {
    Initialize();
    ads().SetReady(AdFormat::Rewarded, true);
    // Plain ints suffice because the callbacks run in the frame, on this thread. A callback run on
    // the network's thread would be a data race for the thread sanitizer to report.
    int paid = 0, opened = 0;
    facade->RewardOpenHandle = [&] { ++opened; };
    facade->ShowRewardedVideo([&] { ++paid; });
    std::atomic<bool> done{false};
    std::thread network([&] {
        Fire(AdFormat::Rewarded, AdEvent::Displayed);
        Fire(AdFormat::Banner, AdEvent::Loaded);
        Fire(AdFormat::AppOpen, AdEvent::Loaded);
        Fire(AdFormat::Rewarded, AdEvent::RevenuePaid);
        Fire(AdFormat::Rewarded, AdEvent::RewardReceived);
        Fire(AdFormat::Rewarded, AdEvent::Hidden);
        done = true;
    });
    // The frame runs while the notifications arrive.
    for (int i = 0; i < 1000 && !done; ++i) world.Tick();
    network.join();
    // The loop may stop before the last notifications were handled; these frames deliver them
    // after the join.
    world.Frames(2);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(facade->bannerLoaded);
    EXPECT_TRUE(facade->appOpenLoaded);
    EXPECT_EQ(world.attribution().reports().size(), 1u);
}

TEST_F(AdsFacadeTest, DestroyingTheFacadeWhileNotificationsArriveIsSafe) {
    Initialize();
    std::atomic<bool> stop{false};
    std::atomic<int> fired{0};
    std::thread network([&] {
        // LoadFailed makes the facade ask for a load on the firing thread, so the facade can be in
        // the middle of a call when it is destroyed.
        while (!stop) {
            Fire(AdFormat::Banner, AdEvent::RevenuePaid);
            Fire(AdFormat::AppOpen, AdEvent::LoadFailed);
            ++fired;
        }
    });
    while (fired < 20) std::this_thread::yield();
    Object::Destroy(facade->gameObject());
    world.Frames(3);
    // At least twenty more rounds are fired with the facade gone; a subscription left behind would
    // be called then, and the subscriber count at the end must be 0.
    int after = fired;
    while (fired < after + 20) std::this_thread::yield();
    stop = true;
    network.join();
    EXPECT_FALSE(AdsManagerWrapper::Instance);
    EXPECT_EQ(ads().SubscriberCount(AdFormat::Banner, AdEvent::RevenuePaid), 0);
}

}  // namespace
