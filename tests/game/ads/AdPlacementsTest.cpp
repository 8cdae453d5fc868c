/*
 * Drives the scene components that place ads, namely the video button, the mid-rect panel, the
 * banner switch and the debugger button, against a fake ad network. The fixture gives the network
 * to the services and keeps a raw pointer for scripting and inspecting it. Tests call Initialize
 * first, set what the network has ready, act on a component, then fire network events and advance
 * the world. Results are read from the network's call journal, the log and the active state of
 * scene objects.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/ads/AdsManagerWrapper.h"
#include "game/ads/MediationDebugger.h"
#include "game/ads/RewardedVideo.h"
#include "game/ads/SetPanelPositions_WTR_MidRect.h"
#include "game/ads/showBanner.h"
#include "game/common/ServicesWorld.h"
#include "game/config/RemoteDataHandler.h"
#include "game/frontend/TopBarHandler.h"

// Suites start with "Ads" so the thread-sanitizer run picks them up.
namespace {

// A fake network that can stop having a rewarded video after a number of
// questions, as a real one does when its video expires between two asks.
class ExpiringVideoNetwork : public FakeAdNetwork {
public:
    // Questions answered truthfully before every answer is "not ready"; -1: always truthful.
    mutable int truthfulAnswers = -1;
    // A positive count drops by one per question, and 0 refuses without asking the base. With
    // truthfulAnswers = 1 the first question gets the base's answer and leaves 0, so the second
    // gets false. The field is mutable because the overridden question is const.
    bool IsRewardedAdReady(const std::string& id) const override {
        if (truthfulAnswers == 0) return false;
        if (truthfulAnswers > 0) --truthfulAnswers;
        return FakeAdNetwork::IsRewardedAdReady(id);
    }
};

class AdsPlacementsTest : public ::testing::Test {
protected:
    AdsPlacementsTest() {
        ResetRunStateForTests();
        auto dispatch = EngineDispatch(world.engine());
        auto net = std::make_unique<ExpiringVideoNetwork>();
        // Taken before the move below, which leaves net empty; the services own the network from
        // then on.
        ads = net.get();
        DeploymentSettings settings;
        settings.rewardedId = "rewarded-1";
        settings.bannerId = "banner-1";
        settings.rectBannerId = "mrec-1";
        services = std::make_unique<GameServices>(
            settings,
            std::make_unique<RemoteConfigService>(
                std::make_unique<FakeConfigTransport>(std::make_shared<FakeConfigTransport::Control>()), dispatch),
            std::make_unique<MemoryAnalyticsService>(dispatch), std::make_unique<MemoryAttributionService>(),
            std::move(net));
        // Stays in scope until the constructor ends, so the components are added and their fields
        // filled while it is alive.
        BuildScope build;
        facade = GameObject::Create("AdsManager")->AddComponent<AdsManagerWrapper>();
        facade->ApplySettings(settings);
        facade->IsDebuggerEnabled = false;
        config = GameObject::Create("RemoteData")->AddComponent<RemoteDataHandler>();
        GameObject* bar = GameObject::Create("TopBar");
        auto* top = bar->AddComponent<TopBarHandler>();
        cover = GameObject::Create("BlackPanel", bar->transform());
        cover->SetActive(false);
        top->BlackPanel = cover;
        TopBarHandler::Instance = top;
    }
    // Destroys the services, and the network they own, while world still exists; ads dangles
    // afterwards.
    ~AdsPlacementsTest() override { services.reset(); }

    // The network reports ready; the facade subscribes to its notifications.
    void Initialize() {
        // This call only starts the work: InitSucceded turns true in the frame after the network's
        // report. A failed ASSERT leaves this helper alone, and the calling test goes on.
        facade->initialize(true);
        ads->FireSdkInitialized();
        world.Tick();
        ASSERT_TRUE(facade->InitSucceded);
    }

    // A rewarded-video button on a panel, with its notice and waiting state.
    struct VideoButton {
        RewardedVideo* video = nullptr;
        GameObject* noVideo = nullptr;
        GameObject* waiting = nullptr;
        int opened = 0, rewarded = 0;
    };
    // Fills the caller's object in place because both listeners capture it by reference. The
    // VideoButton must therefore stay where it is for as long as the button can raise events;
    // copying it would leave the listeners counting on the old one.
    void MakeVideoButton(VideoButton& b) {
        GameObject* go = GameObject::Create("WatchButton");
        b.video = go->AddComponent<RewardedVideo>();
        b.noVideo = GameObject::Create("NoVideo");
        b.noVideo->SetActive(false);
        b.waiting = GameObject::Create("Waiting");
        b.waiting->SetActive(false);
        b.video->NoVideo = b.noVideo;
        b.video->RewardedF = b.waiting;
        b.video->WhenRewardVideoOpen.AddListener([&b] { ++b.opened; });
        b.video->AfterRewardVideo.AddListener([&b] { ++b.rewarded; });
    }
    void Fire(AdEvent event) { ads->Fire(AdFormat::Rewarded, event, "rewarded-1"); }

    TestWorld world;
    ExpiringVideoNetwork* ads = nullptr;
    std::unique_ptr<GameServices> services;
    AdsManagerWrapper* facade = nullptr;
    RemoteDataHandler* config = nullptr;
    GameObject* cover = nullptr;
};

}  // namespace

TEST_F(AdsPlacementsTest, ARewardedVideoGrantsOnceItsRewardIsEarnedAlsoWhilePaused) {
    Initialize();
    VideoButton b;
    MakeVideoButton(b);
    ads->SetReady(AdFormat::Rewarded, true);
    // With game time stopped, whatever happens below has to run on real time or on frames.
    Time::SetTimeScale(0.f);
    b.video->showRewardedVideo();
    EXPECT_TRUE(world.log().Has("Show Video Press"));
    EXPECT_EQ(ads->ShowRequests(AdFormat::Rewarded), 1);
    EXPECT_TRUE(b.waiting->activeSelf());
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_FALSE(b.noVideo->activeSelf());

    Fire(AdEvent::Displayed);
    world.Tick();
    EXPECT_EQ(b.opened, 1);
    EXPECT_EQ(b.rewarded, 0);
    world.Seconds(0.4);
    EXPECT_FALSE(cover->activeSelf()) << "0.4 s of real time, with the game stopped";
    Fire(AdEvent::RewardReceived);
    world.Tick();
    EXPECT_EQ(b.rewarded, 1);
    // Closing after the reward must neither pay nor open a second time, even some frames later.
    Fire(AdEvent::Hidden);
    world.Frames(5);
    EXPECT_EQ(b.rewarded, 1);
    EXPECT_EQ(b.opened, 1);
    Time::SetTimeScale(1.f);
}

TEST_F(AdsPlacementsTest, WithoutAVideoOnlyTheNoticeShowsAndNothingIsGranted) {
    Initialize();
    VideoButton b;
    MakeVideoButton(b);
    b.video->showRewardedVideo();
    EXPECT_TRUE(b.noVideo->activeSelf());
    EXPECT_FALSE(b.waiting->activeSelf());
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_EQ(ads->ShowRequests(AdFormat::Rewarded), 0);
    // No show was requested, so the reward has no callback to reach.
    Fire(AdEvent::RewardReceived);
    world.Frames(3);
    EXPECT_EQ(b.rewarded, 0);
    EXPECT_FALSE(world.log().Has("Show Video Press"));
}

TEST_F(AdsPlacementsTest, AVideoGoneBetweenThePressAndTheSequenceShowsNothingAtAll) {
    Initialize();
    VideoButton b;
    MakeVideoButton(b);
    ads->SetReady(AdFormat::Rewarded, true);
    ads->truthfulAnswers = 1;  // the press sees the video, the sequence does not
    cover->SetActive(true);    // whatever was up
    b.video->showRewardedVideo();
    // The press is logged after a yes to the first question, as the test above shows by the line's
    // absence. The missing show request is then down to the second question.
    EXPECT_TRUE(world.log().Has("Show Video Press"));
    EXPECT_EQ(ads->ShowRequests(AdFormat::Rewarded), 0);
    EXPECT_FALSE(b.noVideo->activeSelf()) << "no notice either";
    EXPECT_FALSE(b.waiting->activeSelf());
    EXPECT_FALSE(cover->activeSelf()) << "only the black cover is taken down";
}

TEST_F(AdsPlacementsTest, AVideoClosedEarlyOrPressedOnAHiddenPanelGrantsNothing) {
    Initialize();
    VideoButton b;
    MakeVideoButton(b);
    ads->SetReady(AdFormat::Rewarded, true);
    b.video->showRewardedVideo();
    Fire(AdEvent::Displayed);
    // No RewardReceived comes before Hidden, so the button counts an opening and no reward.
    Fire(AdEvent::Hidden);
    world.Seconds(1.0);
    EXPECT_EQ(b.opened, 1);
    EXPECT_EQ(b.rewarded, 0);
    EXPECT_FALSE(cover->activeSelf());

    VideoButton hidden;
    MakeVideoButton(hidden);
    hidden.video->gameObject()->SetActive(false);
    // Ready again, so the show count stays at 1 because the button's object is inactive and not
    // for want of a video.
    ads->SetReady(AdFormat::Rewarded, true);
    hidden.video->showRewardedVideo();
    EXPECT_EQ(ads->ShowRequests(AdFormat::Rewarded), 1) << "only the first button's video";
    EXPECT_FALSE(hidden.waiting->activeSelf());
}

TEST_F(AdsPlacementsTest, TheMidRectPanelMovesLeftAndCallsTheRectangleBannerInRealTime) {
    Initialize();
    config->m_JsonData.ShowMidRect = true;
    GameObject* host = GameObject::Create("Panel");
    // Inactive while its fields are filled, so that activation below finds the panel and both
    // positions set.
    host->SetActive(false);
    auto* placer = host->AddComponent<SetPanelPositions_WTR_MidRect>();
    placer->InnerPanel = GameObject::Create("Inner", host->transform());
    GameObject* left = GameObject::Create("Left");
    left->transform()->SetPosition({-400, 10, 0});
    GameObject* middle = GameObject::Create("Middle");
    middle->transform()->SetPosition({0, 10, 0});
    placer->Panel_Position_Left = left->transform();
    placer->Panel_Position_Middle = middle->transform();

    Time::SetTimeScale(0.f);
    host->SetActive(true);
    EXPECT_EQ(placer->InnerPanel->transform()->position(), left->transform()->position());
    // The waits bracket two steps: at 1.9 s nothing has been hidden, by 2.1 s the smart banner is
    // hidden, and by 3.1 s the rectangle is created and shown. That puts them near 2 s and 3 s
    // after activation.
    world.Seconds(1.9);
    EXPECT_FALSE(ads->Called("HideBanner(banner-1)"));
    world.Seconds(0.2);
    EXPECT_TRUE(ads->Called("HideBanner(banner-1)"));
    EXPECT_FALSE(ads->Called("ShowMRec(mrec-1)"));
    world.Seconds(1.0);
    EXPECT_TRUE(ads->Called("CreateMRec(mrec-1,BottomLeft)"));
    EXPECT_TRUE(ads->Called("ShowMRec(mrec-1)"));
    host->SetActive(false);
    EXPECT_TRUE(ads->Called("HideMRec(mrec-1)"));

    // Hidden within the three seconds: the rectangle banner is hidden and never comes up.
    auto calls = ads->Calls();
    // The journal keeps the first round's calls, so Called would already be true here; only the
    // difference in counts tells what this round did.
    const long shows = std::count(calls.begin(), calls.end(), "ShowMRec(mrec-1)");
    const long hides = std::count(calls.begin(), calls.end(), "HideMRec(mrec-1)");
    host->SetActive(true);
    world.Seconds(1.0);
    host->SetActive(false);
    // 1 s active plus 3 s inactive passes the 3 s mark, so a step still pending would have shown
    // up.
    world.Seconds(3.0);
    calls = ads->Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowMRec(mrec-1)"), shows);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "HideMRec(mrec-1)"), hides + 1);

    // Without the mid rect: the middle, and no banner calls at all.
    config->m_JsonData.ShowMidRect = false;
    const size_t before = ads->Calls().size();
    host->SetActive(true);
    EXPECT_EQ(placer->InnerPanel->transform()->position(), middle->transform()->position());
    // Longer than the 3 s sequence, so the unchanged journal size rules out late calls as well.
    world.Seconds(4.0);
    host->SetActive(false);
    EXPECT_EQ(ads->Calls().size(), before);
    Time::SetTimeScale(1.f);
}

TEST_F(AdsPlacementsTest, BannerSwitchAndDebuggerButtonActThroughTheFacade) {
    Initialize();
    GameObject* panel = GameObject::Create("Panel");
    panel->SetActive(false);
    auto* banner = panel->AddComponent<showBanner>();
    banner->WhenEnable.AddListener([banner] { banner->ShowBanner(); });
    banner->WhenDisable.AddListener([banner] { banner->HideBanner(); });
    panel->SetActive(true);
    EXPECT_TRUE(ads->Called("CreateBanner(banner-1,TopCenter)"));
    EXPECT_TRUE(ads->Called("ShowBanner(banner-1)"));
    EXPECT_FALSE(ads->Called("HideBanner(banner-1)"));
    panel->SetActive(false);
    EXPECT_TRUE(ads->Called("HideBanner(banner-1)"));

    for (bool debug : {false, true}) {
        facade->showDebug = debug;
        GameObject* go = GameObject::Create("DebuggerButton");
        auto* button = go->AddComponent<Button>();
        go->AddComponent<MediationDebugger>();
        world.Tick();  // first run
        // Counts over the whole journal, hence the baseline taken before each press. The round
        // with showDebug false must add 0 and the one with true must add 1.
        const auto count = [&] {
            auto calls = ads->Calls();
            return std::count(calls.begin(), calls.end(), "ShowMediationDebugger");
        };
        const long before = count();
        button->Press();
        EXPECT_EQ(count(), before + (debug ? 1 : 0)) << (debug ? "showDebug" : "no showDebug");
    }
}
