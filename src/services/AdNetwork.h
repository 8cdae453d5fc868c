#pragma once
// What the game's ad facade asks of an ad mediation SDK. Implementations: the
// built-in TestAdNetwork (the default network) and FakeAdNetwork (tests).
//
// Threads: every operation may be called from any thread. Notifications arrive
// on the network's own thread (the fake: on the thread that fires them), never
// inside the game's frame, so handlers only set flags, request loads or post
// work to the main thread. Unsubscribe returns only once no handler of that
// subscription is running any more, so a subscriber may be destroyed right after.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "services/AttributionService.h"

// --- Vocabulary ----------------------------------------------------------------------------

enum class AdFormat { Interstitial, Rewarded, Banner, MRec, AppOpen };
enum class AdEvent { Loaded, LoadFailed, Displayed, Hidden, RewardReceived, RevenuePaid };

// Screen anchors for banners.
enum class AdViewPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft,
                            BottomCenter, BottomRight };

// The format's name as the SDK reports it: "INTER", "REWARDED", "BANNER", "MREC", "APPOPEN".
const char* ToString(AdFormat format);
const char* ToString(AdEvent event);
const char* ToString(AdViewPosition position);

// What a notification carries about its advertisement.
struct AdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;     // ToString(format)
    std::string NetworkName;  // the network that filled (and pays for) the ad
    double Revenue = 0.0;     // USD, for RevenuePaid
};

using AdHandler = std::function<void(const std::string& adUnitId, const AdInfo& info)>;

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    // --- Set-up ----------------------------------------------------------------------------
    virtual void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    // A deployment secret: implementations never log or show it.
    virtual void SetSdkKey(const std::string& key) = 0;
    // Starts initialisation; the SdkInitialized subscribers are told when done.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    // --- Full-screen advertisements ------------------------------------------------------------
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    virtual void LoadAppOpenAd(const std::string& adUnitId) = 0;
    virtual bool IsAppOpenAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowAppOpenAd(const std::string& adUnitId) = 0;

    // --- Banners ---------------------------------------------------------------------------
    // Creating (again) places the banner at `position`; it stays hidden until shown.
    virtual void CreateBanner(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void LoadBanner(const std::string& adUnitId) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void CreateMRec(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void ShowMRec(const std::string& adUnitId) = 0;
    virtual void HideMRec(const std::string& adUnitId) = 0;

    // --- Debugging -------------------------------------------------------------------------
    virtual void ShowMediationDebugger() = 0;
    virtual void SetCreativeDebuggerEnabled(bool enabled) = 0;

    // --- Notifications -----------------------------------------------------------------------
    virtual ListenerId SubscribeSdkInitialized(std::function<void()> handler) = 0;
    virtual ListenerId Subscribe(AdFormat format, AdEvent event, AdHandler handler) = 0;
    virtual void Unsubscribe(ListenerId id) = 0;

    // --- Attribution -------------------------------------------------------------------------
    // This SDK's entry in the attribution service's list of mediation networks.
    virtual MediationNetwork AttributionNetwork() const = 0;
};
