/*
 * Connects the game to the ad network: it starts the network, requests and shows advertisements,
 * and turns network notifications into work on the main thread. Settings are copied in first, then
 * initialize subscribes to the ready notification, and OnSdkInitialized sets InitSucceded,
 * requests the first loads and subscribes the remaining handlers, except the reward one, which
 * ShowRewardedVideo adds. Handlers on the network's thread meet the main thread through atomic
 * flags drained by Update, or through steps posted with Engine::Dispatch. Subscription ids pass
 * through Track, so OnDestroy can withdraw them.
 */
#include "game/ads/AdsManagerWrapper.h"

#include "engine/ui/Text.h"
#include "game/ads/FbAnalytics.h"
#include "services/DeploymentSettings.h"
#include "services/GameServices.h"

// Looks the network up again on each call instead of keeping the pointer, because the services can
// be gone before this object is. Callers must handle null.
IAdNetwork* AdsManagerWrapper::Sdk() const {
    GameServices* s = GameServices::Instance();
    return s ? &s->ads() : nullptr;
}

// Must run before Start, which sends TestDevices, and before initialize, which sends SdkKey. The
// reload handlers copy their unit ids in OnSdkInitialized, so ids changed after that do not reach
// them.
void AdsManagerWrapper::ApplySettings(const DeploymentSettings& settings) {
    SdkKey = settings.sdkKey;
    InterID = settings.interstitialId;
    RewardedID = settings.rewardedId;
    BannerID = settings.bannerId;
    RectBannerID = settings.rectBannerId;
    AppOpenID = settings.appOpenId;
    TestDevices = settings.testDevices;
    MediationPlatform = settings.mediationPlatform;
}

// --- Moments ---------------------------------------------------------------------------------

void AdsManagerWrapper::Awake() {
    // A second copy destroys its object and returns before taking over Instance. Its subscribedTo_
    // stays null, so its OnDestroy unsubscribes nothing.
    if (Instance && Instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    engine_ = Engine::Instance();
    // Kept for the handlers: a posted step can run after this object is destroyed, so it goes
    // through this reference and checks it rather than holding a bare pointer.
    self_ = this;
}

void AdsManagerWrapper::Start() {
    if (IAdNetwork* sdk = Sdk()) sdk->SetTestDeviceAdvertisingIdentifiers(TestDevices);
}

void AdsManagerWrapper::Update() {
    // exchange reads and clears the flag in one step, so a notification arriving meanwhile stays
    // set for the next frame. The flags hold no count: two rewards before one Update give a single
    // callback. When both flags are set, the on-screen callback runs before the reward.
    if (rewardedDisplayed_.exchange(false)) OnAdDisplayedEvent();
    if (isRewarded.exchange(false) && RewardHandle) RewardHandle();
}

void AdsManagerWrapper::OnDestroy() {
    // Only while the network still exists: the services may have shut down first.
    IAdNetwork* sdk = Sdk();
    // The ids mean something only to the network that issued them, hence the comparison. Several
    // handlers capture this directly, so their subscriptions must not outlast the object.
    if (sdk && sdk == subscribedTo_)
        for (ListenerId id : subscriptions_) sdk->Unsubscribe(id);
    subscriptions_.clear();
    subscribedTo_ = nullptr;
}

void AdsManagerWrapper::Track(ListenerId id) { subscriptions_.push_back(id); }

// --- Initialisation ---------------------------------------------------------------------------

void AdsManagerWrapper::initialize(bool agree) {
    IAdNetwork* sdk = Sdk();
    if (!sdk) {
        ::Log::Error("No ad network in this run; advertisements stay off");
        return;
    }
    // Consent is handed over before InitializeSdk, so the network already has the answer when it
    // starts.
    sdk->SetHasUserConsent(agree);
    Log("InitCalled");
    // A repeated call sends consent and key again but must not subscribe twice. The subscription
    // comes before InitializeSdk so that a quick ready notification is not missed.
    if (!initSubscribed_) {
        initSubscribed_ = true;
        subscribedTo_ = sdk;
        // The notification comes from the network's thread; the step itself
        // touches the scene, so it runs on the main thread.
        Engine* engine = engine_;
        Ref<AdsManagerWrapper> self = self_;
        Track(sdk->SubscribeSdkInitialized([engine, self] {
            engine->Dispatch([self] {
                if (AdsManagerWrapper* w = self.get()) w->OnSdkInitialized();
            });
        }));
    }
    sdk->SetSdkKey(SdkKey);
    sdk->InitializeSdk();
}

void AdsManagerWrapper::OnSdkInitialized() {
    IAdNetwork* sdk = Sdk();
    // Lets only the first ready notification through; a second pass would double the handlers
    // below and so report each paid impression twice.
    if (!sdk || initHandled_) return;
    initHandled_ = true;
    InitSucceded = true;
    Log("InitSuccess");
    sdk->LoadAppOpenAd(AppOpenID);
    sdk->LoadBanner(BannerID);
    // The first full-screen requests wait three seconds, by which time the handlers below are
    // subscribed.
    Invoke([this] { loadRewarededAndIntertial(); }, 3.f);

    // Handlers copy what they need: they run on the network's thread.
    const std::string inter = InterID, rewarded = RewardedID, appOpen = AppOpenID;
    Engine* engine = engine_;
    Ref<AdsManagerWrapper> self = self_;
    // A shown advertisement is used up, so closing it requests the next one. The rewarded handler
    // below does the same for its own unit.
    Track(sdk->Subscribe(AdFormat::Interstitial, AdEvent::Hidden,
                         [sdk, inter](const std::string&, const AdInfo&) { sdk->LoadInterstitial(inter); }));
    Track(sdk->Subscribe(AdFormat::Rewarded, AdEvent::Hidden,
                         [sdk, rewarded](const std::string&, const AdInfo&) { sdk->LoadRewardedAd(rewarded); }));
    Track(sdk->Subscribe(AdFormat::Rewarded, AdEvent::Displayed,
                         [this](const std::string&, const AdInfo&) { rewardedDisplayed_ = true; }));
    Track(sdk->Subscribe(AdFormat::Banner, AdEvent::Loaded,
                         [this](const std::string&, const AdInfo&) { bannerLoaded = true; }));
    Track(sdk->Subscribe(AdFormat::AppOpen, AdEvent::Loaded,
                         [this](const std::string&, const AdInfo&) { appOpenLoaded = true; }));
    // A failed load is requested again at once, and this repeats until showCalled is set; after
    // that a failure only clears appOpenLoaded.
    Track(sdk->Subscribe(AdFormat::AppOpen, AdEvent::LoadFailed, [this, sdk, appOpen](const std::string&, const AdInfo&) {
        appOpenLoaded = false;
        if (!showCalled) sdk->LoadAppOpenAd(appOpen);
    }));
    for (AdFormat format : {AdFormat::Rewarded, AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial,
                            AdFormat::AppOpen})
        Track(sdk->Subscribe(format, AdEvent::RevenuePaid, [engine, self](const std::string& id, const AdInfo& info) {
            engine->Dispatch([self, id, info] {
                if (AdsManagerWrapper* w = self.get()) w->OnAdRevenuePaidEvent(id, info);
            });
        }));

    if (IsDebuggerEnabled) {
        sdk->ShowMediationDebugger();
        sdk->SetCreativeDebuggerEnabled(true);
    } else {
        sdk->SetCreativeDebuggerEnabled(false);
    }
}

void AdsManagerWrapper::loadRewarededAndIntertial() {
    if (IAdNetwork* sdk = Sdk()) {
        sdk->LoadInterstitial(InterID);
        sdk->LoadRewardedAd(RewardedID);
    }
}

// --- Full-screen advertisements ----------------------------------------------------------------

bool AdsManagerWrapper::IsInterstitialAvailable() {
    IAdNetwork* sdk = Sdk();
    return sdk && sdk->IsInterstitialReady(InterID);
}

void AdsManagerWrapper::ShowInterstitial() {
    IAdNetwork* sdk = Sdk();
    if (!InitSucceded || !sdk) return;
    if (sdk->IsInterstitialReady(InterID))
        StartCoroutine(ShowInterstitialSequence());
    else
        sdk->LoadInterstitial(InterID);
}

// The panel is up for half a second before the advertisement is requested and comes down one
// second after, about 1.5 s in all. Real-time waits keep this going at time scale 0. The network
// is looked up again after the first wait because it may have gone meanwhile.
Task AdsManagerWrapper::ShowInterstitialSequence() {
    if (LoadingAdBG) LoadingAdBG->SetActive(true);
    co_await WaitForSecondsRealtime(0.5f);
    if (IAdNetwork* sdk = Sdk()) sdk->ShowInterstitial(InterID);
    co_await WaitForSecondsRealtime(1.f);
    if (LoadingAdBG) LoadingAdBG->SetActive(false);
}

bool AdsManagerWrapper::IsRewardedVideoAvailable() {
    IAdNetwork* sdk = Sdk();
    return InitSucceded && sdk && sdk->IsRewardedAdReady(RewardedID);
}

void AdsManagerWrapper::ShowRewardedVideo(std::function<void()> callback) {
    IAdNetwork* sdk = Sdk();
    if (!InitSucceded || !sdk) return;
    // Subscribed on the first request and only once, so one earned reward sets the flag through a
    // single handler.
    if (!rewardSubscribed_) {
        rewardSubscribed_ = true;
        Track(sdk->Subscribe(AdFormat::Rewarded, AdEvent::RewardReceived,
                             [this](const std::string&, const AdInfo&) { isRewarded = true; }));
    }
    // With no video ready, the call only requests a load and drops the new callback; an earlier
    // RewardHandle stays as it was.
    if (!sdk->IsRewardedAdReady(RewardedID)) {
        sdk->LoadRewardedAd(RewardedID);
        return;
    }
    // Stored before the video is shown, so the callback is in place whenever the reward arrives.
    RewardHandle = std::move(callback);
    sdk->ShowRewardedAd(RewardedID);
}

void AdsManagerWrapper::OnAdDisplayedEvent() {
    if (!RewardOpenHandle) return;
    // Moved out and cleared before the call, so a callback that sets a new RewardOpenHandle does
    // not have it wiped afterwards. The explicit nullptr matters because a moved-from
    // std::function has no guaranteed state.
    auto handle = std::move(RewardOpenHandle);
    RewardOpenHandle = nullptr;
    handle();
}

void AdsManagerWrapper::ShowAppOpen() {
    IAdNetwork* sdk = Sdk();
    if (InitSucceded && sdk && sdk->IsAppOpenAdReady(AppOpenID)) sdk->ShowAppOpenAd(AppOpenID);
}

void AdsManagerWrapper::LoadAppOpen() {
    if (IAdNetwork* sdk = Sdk()) sdk->LoadAppOpenAd(AppOpenID);
}

// --- Banners -------------------------------------------------------------------------------------

void AdsManagerWrapper::ShowBanner(AdViewPosition position) {
    IAdNetwork* sdk = Sdk();
    if (!InitSucceded || !sdk) return;
    sdk->CreateBanner(BannerID, position);
    sdk->SetBannerExtraParameter(BannerID, "adaptive_banner", "true");
    sdk->ShowBanner(BannerID);
    if (topBarToggle) topBarToggle(true);
}

void AdsManagerWrapper::ShowSmartBanner() { ShowBanner(AdViewPosition::TopCenter); }

void AdsManagerWrapper::HideBanner() {
    IAdNetwork* sdk = Sdk();
    if (!InitSucceded || !sdk) return;
    sdk->HideBanner(BannerID);
    if (topBarToggle) topBarToggle(false);
}

void AdsManagerWrapper::ShowRectBanner(AdViewPosition position) {
    IAdNetwork* sdk = Sdk();
    if (!InitSucceded || !sdk) return;
    if (topBarToggle) topBarToggle(false);
    if (RectBannerBG) RectBannerBG->SetActive(true);
    sdk->CreateMRec(RectBannerID, position);
    sdk->ShowMRec(RectBannerID);
}

void AdsManagerWrapper::HideRectBanner() {
    IAdNetwork* sdk = Sdk();
    if (!InitSucceded || !sdk) return;
    sdk->HideMRec(RectBannerID);
    if (RectBannerBG) RectBannerBG->SetActive(false);
}

void AdsManagerWrapper::OpenMediationDebugger() {
    if (IAdNetwork* sdk = Sdk()) sdk->ShowMediationDebugger();
}

void AdsManagerWrapper::Log(const std::string& text) {
    ::Log::Info(text);
    if (_log) _log->text = text;
}

// --- Revenue ----------------------------------------------------------------------------------------

void AdsManagerWrapper::OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) {
    GameServices* services = GameServices::Instance();
    if (!services) return;
    const double revenue = info.Revenue;
    FbAnalytics* fb = FbAnalytics::Instance();
    // Only the analytics event waits for analytics to start; the attribution report below goes out
    // either way. A Revenue of 0.02 reaches both as 0.02, unrounded, or attribution alone if
    // analytics has not started.
    if (fb && fb->analyticsInitialized)
        services->analytics().LogEvent("ad_impression", {{"ad_platform", MediationPlatform},
                                                         {"ad_source", info.NetworkName},
                                                         {"ad_unit_name", info.AdUnitIdentifier},
                                                         {"ad_format", info.AdFormat},
                                                         {"value", revenue},
                                                         {"currency", std::string("USD")}});
    AdRevenueReport report;
    report.monetizationNetwork = MediationPlatform;
    report.mediationNetwork = services->ads().AttributionNetwork();
    report.revenue = revenue;
    report.currency = "USD";
    report.additionalParameters = {{"country", "US"},         {"ad_unit", adUnitId},
                                   {"ad_type", info.AdFormat}, {"placement", "place"},
                                   {"ecpm_payload", "encrypt"}, {"custom", "foo"},
                                   {"custom_2", "bar"},         {"af_quantity", "1"}};
    services->attribution().LogAdRevenue(report);
}
