#pragma once
// The built-in test-ad network, the game's default ad network. It behaves
// like a real mediation SDK as far as the game can tell:
// - initialisation and loads complete after a latency; loads fill at a
//   configurable rate (or always fail when told to);
// - full-screen advertisements: an interstitial closable after 2 s, a
//   rewarded video that earns its reward after 5 s unless closed earlier, an
//   app-open advertisement closable after 2 s; banner and rectangle banner
//   are labelled strips;
// - every impression pays a test revenue;
// - notifications come from the network's own thread.
//
// Its clock is the engine's real (unscaled) time, advanced at the end of each
// frame (it is an EngineSystem), so runs with a fixed frame step are exactly
// repeatable and a paused game still sees advertisements end. With `autoClose`
// (headless runs) full-screen advertisements close themselves as soon as they
// may: interstitial and app-open at 2 s, rewarded at 5 s with the reward.
// Otherwise the on-screen overlay (or a test) closes them with CloseFullScreenAd.
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "engine/time/Engine.h"
#include "services/AdNetwork.h"
#include "services/AdNotifier.h"

struct TestAdNetworkOptions {
    double initLatency = 0.5;              // real seconds until the SDK reports ready
    double loadLatency = 1.0;              // real seconds until a load reports
    double fillRate = 1.0;                 // share of loads that fill, 0–1
    bool failLoads = false;                // every load fails
    double revenuePerImpression = 0.002;   // USD per impression
    bool autoClose = true;                 // full-screen ads close themselves
    uint32_t seed = 1;                     // fill decisions are repeatable
};

// The full-screen advertisement on screen, as the overlay draws it.
struct TestAdView {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    std::string label;       // "Test interstitial", "Test rewarded video", "Test app-open ad"
    double shownAt = 0.0;    // network clock
    double closableAt = 0.0; // the close button works from here on
    double rewardAt = 0.0;   // rewarded only
    bool rewardEarned = false;
};

// A banner or rectangle banner on screen.
struct TestAdStrip {
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    AdViewPosition position = AdViewPosition::TopCenter;
    std::string label;  // "Test banner", "Test rectangle banner"
};

class TestAdNetwork : public IAdNetwork, public EngineSystem {
public:
    static constexpr double kInterstitialClosableAfter = 2.0;
    static constexpr double kRewardAfter = 5.0;
    static constexpr double kAppOpenClosableAfter = 2.0;
    static constexpr const char* kNetworkName = "TestNetwork";

    explicit TestAdNetwork(TestAdNetworkOptions options = {});
    // Stops the notification thread; notifications not yet delivered are dropped.
    ~TestAdNetwork() override;

    // --- IAdNetwork ---------------------------------------------------------------------------
    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override;
    void SetHasUserConsent(bool consent) override;
    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    bool IsInitialized() const override;
    void LoadInterstitial(const std::string& adUnitId) override { Load(AdFormat::Interstitial, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const override { return IsLoaded(AdFormat::Interstitial, adUnitId); }
    void ShowInterstitial(const std::string& adUnitId) override { ShowFullScreen(AdFormat::Interstitial, adUnitId); }
    void LoadRewardedAd(const std::string& adUnitId) override { Load(AdFormat::Rewarded, adUnitId); }
    bool IsRewardedAdReady(const std::string& adUnitId) const override { return IsLoaded(AdFormat::Rewarded, adUnitId); }
    void ShowRewardedAd(const std::string& adUnitId) override { ShowFullScreen(AdFormat::Rewarded, adUnitId); }
    void LoadAppOpenAd(const std::string& adUnitId) override { Load(AdFormat::AppOpen, adUnitId); }
    bool IsAppOpenAdReady(const std::string& adUnitId) const override { return IsLoaded(AdFormat::AppOpen, adUnitId); }
    void ShowAppOpenAd(const std::string& adUnitId) override { ShowFullScreen(AdFormat::AppOpen, adUnitId); }
    void CreateBanner(const std::string& adUnitId, AdViewPosition position) override;
    void LoadBanner(const std::string& adUnitId) override { Load(AdFormat::Banner, adUnitId); }
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void ShowBanner(const std::string& adUnitId) override { SetStripVisible(AdFormat::Banner, adUnitId, true); }
    void HideBanner(const std::string& adUnitId) override { SetStripVisible(AdFormat::Banner, adUnitId, false); }
    void CreateMRec(const std::string& adUnitId, AdViewPosition position) override;
    void ShowMRec(const std::string& adUnitId) override { SetStripVisible(AdFormat::MRec, adUnitId, true); }
    void HideMRec(const std::string& adUnitId) override { SetStripVisible(AdFormat::MRec, adUnitId, false); }
    void ShowMediationDebugger() override;
    void SetCreativeDebuggerEnabled(bool enabled) override;
    ListenerId SubscribeSdkInitialized(std::function<void()> handler) override;
    ListenerId Subscribe(AdFormat format, AdEvent event, AdHandler handler) override;
    void Unsubscribe(ListenerId id) override;
    MediationNetwork AttributionNetwork() const override { return MediationNetwork::TestMediation; }

    // --- Clock ----------------------------------------------------------------------------------
    // Moves the network's clock to the engine's real time.
    void EndFrame() override;
    // Moves the clock to `now` (real seconds) and fires what has come due.
    void Advance(double now);

    // --- Presentation (main thread) ---------------------------------------------------------------
    std::optional<TestAdView> FullScreenAd() const;
    std::vector<TestAdStrip> VisibleStrips() const;
    // The overlay's close button: false (nothing happens) while the ad may not close yet.
    bool CloseFullScreenAd();

    // --- Tests -------------------------------------------------------------------------------------
    // Blocks until every notification queued so far has been delivered.
    void WaitIdle();

private:
    struct Notice {
        bool sdkInitialized = false;
        AdFormat format = AdFormat::Interstitial;
        AdEvent event = AdEvent::Loaded;
        std::string adUnitId;
        AdInfo info;
    };
    struct Strip {
        AdViewPosition position = AdViewPosition::TopCenter;
        bool visible = false;
    };
    using UnitKey = std::pair<AdFormat, std::string>;

    void Load(AdFormat format, const std::string& adUnitId);
    bool IsLoaded(AdFormat format, const std::string& adUnitId) const;
    void ShowFullScreen(AdFormat format, const std::string& adUnitId);
    void SetStripVisible(AdFormat format, const std::string& adUnitId, bool visible);
    // Called with mutex_ held.
    Notice MakeNotice(AdFormat format, AdEvent event, const std::string& adUnitId, double revenue = 0.0) const;
    void CloseLocked(std::vector<Notice>& out);
    void Queue(std::vector<Notice> notices);
    void DeliveryLoop();

    TestAdNetworkOptions options_;
    mutable std::mutex mutex_;
    double now_ = 0.0;
    bool initialized_ = false;
    std::optional<double> initAt_;
    std::map<UnitKey, double> loading_;  // due time of each running load
    std::set<UnitKey> loaded_;
    std::optional<TestAdView> showing_;
    std::map<UnitKey, Strip> strips_;
    std::mt19937 rng_;

    AdNotifier notifier_;
    std::mutex queueMutex_;
    std::condition_variable queueCv_;
    std::deque<Notice> queue_;
    bool delivering_ = false;
    bool stopping_ = false;
    std::thread worker_;
};
