#pragma once
// The game's single entry point to the ad network: initialises it, keeps one
// interstitial, one rewarded video and one app-open advertisement loaded,
// shows the top banner and the rectangle banner, turns the reward
// notification into a callback on the game's frame and reports the revenue
// of every paid impression to analytics and attribution.
//
// Threads: the network notifies from its own thread. Handlers there only set
// the atomic flags below, request loads, or post work to the main thread (the
// initialisation step, revenue reports); the reward and "video on screen"
// callbacks run from Update on the main thread, also while the time scale is 0.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "services/AdNetwork.h"

class Text;
struct DeploymentSettings;

class AdsManagerWrapper : public Component {
public:
    // The one live facade.
    static inline Ref<AdsManagerWrapper> Instance;

    // --- Scene data (from the deployment settings) ------------------------------------------
    std::string SdkKey;  // a secret: never logged or shown
    std::string InterID, RewardedID, BannerID, RectBannerID, AppOpenID;
    std::vector<std::string> TestDevices;
    // The mediation platform's name, reported with every impression.
    std::string MediationPlatform;
    // Mirrors the status lines on screen when set.
    Ref<Text> _log;
    // Opens the network's mediation debugger after initialisation.
    bool IsDebuggerEnabled = true;
    // Read by the mediation-debugger button.
    bool showDebug = false;
    // Backdrop behind the rectangle banner; panel announcing a loading advertisement.
    Ref<GameObject> RectBannerBG;
    Ref<GameObject> LoadingAdBG;
    // Shows or hides the top bar with the banner (bound to the top bar by the scene).
    std::function<void(bool)> topBarToggle;

    // --- State -------------------------------------------------------------------------------
    // True once the network reported ready; every show and hide waits for it.
    std::atomic<bool> InitSucceded{false};
    // Reward callback of the last rewarded video shown.
    std::function<void()> RewardHandle;
    // One-shot callback run when a rewarded video comes on screen.
    std::function<void()> RewardOpenHandle;
    // Set by the reward notification, consumed on the next frame.
    std::atomic<bool> isRewarded{false};
    std::atomic<bool> appOpenLoaded{false};
    std::atomic<bool> bannerLoaded{false};
    // Set by the main menu once it has run its app-open logic; ends app-open load retries.
    std::atomic<bool> showCalled{false};

    // --- Set-up ---------------------------------------------------------------------------------
    // Copies the SDK key, ad unit ids, test devices and platform name.
    void ApplySettings(const DeploymentSettings& settings);

    // --- Moments ----------------------------------------------------------------------------------
    void Awake() override;
    // Registers the test devices with the network.
    void Start() override;
    // Runs the callbacks the network's notifications asked for.
    void Update() override;
    void OnDestroy() override;

    // --- Operations ---------------------------------------------------------------------------------
    void initialize(bool agree);
    bool IsInterstitialAvailable();
    // Shows the interstitial behind the loading panel, or requests a load.
    void ShowInterstitial();
    bool IsRewardedVideoAvailable();
    // Shows the rewarded video; `callback` runs on the game's frame once the
    // reward is earned, never when no video was ready.
    void ShowRewardedVideo(std::function<void()> callback);
    void ShowBanner(AdViewPosition position);
    // The banner at the top centre.
    void ShowSmartBanner();
    void HideBanner();
    void ShowRectBanner(AdViewPosition position);
    void HideRectBanner();
    void ShowAppOpen();
    void LoadAppOpen();
    void OpenMediationDebugger();
    // A status line to the log and to _log.
    void Log(const std::string& text);

    // --- Notification steps (main thread) ------------------------------------------------------------
    void loadRewarededAndIntertial();
    // A rewarded video is on screen: runs RewardOpenHandle once.
    void OnAdDisplayedEvent();
    // Reports one paid impression to analytics and attribution.
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info);

private:
    IAdNetwork* Sdk() const;
    void OnSdkInitialized();
    void Track(ListenerId id);
    Task ShowInterstitialSequence();

    Engine* engine_ = nullptr;
    Ref<AdsManagerWrapper> self_;
    IAdNetwork* subscribedTo_ = nullptr;
    std::vector<ListenerId> subscriptions_;
    bool initSubscribed_ = false;
    bool rewardSubscribed_ = false;
    bool initHandled_ = false;
    std::atomic<bool> rewardedDisplayed_{false};
};
