#pragma once
// A deterministic ad network for tests: readiness is set by hand, every call
// is written to a journal, and notifications are delivered only when the test
// fires them, on the thread that fires them (a test may fire from a second
// thread to exercise the facade's threading contract).
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "services/AdNetwork.h"
#include "services/AdNotifier.h"

class FakeAdNetwork : public IAdNetwork {
public:
    // --- IAdNetwork ---------------------------------------------------------------------------
    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override;
    void SetHasUserConsent(bool consent) override;
    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    bool IsInitialized() const override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    void LoadAppOpenAd(const std::string& adUnitId) override;
    bool IsAppOpenAdReady(const std::string& adUnitId) const override;
    void ShowAppOpenAd(const std::string& adUnitId) override;
    void CreateBanner(const std::string& adUnitId, AdViewPosition position) override;
    void LoadBanner(const std::string& adUnitId) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void CreateMRec(const std::string& adUnitId, AdViewPosition position) override;
    void ShowMRec(const std::string& adUnitId) override;
    void HideMRec(const std::string& adUnitId) override;
    void ShowMediationDebugger() override;
    void SetCreativeDebuggerEnabled(bool enabled) override;
    ListenerId SubscribeSdkInitialized(std::function<void()> handler) override;
    ListenerId Subscribe(AdFormat format, AdEvent event, AdHandler handler) override;
    void Unsubscribe(ListenerId id) override;
    MediationNetwork AttributionNetwork() const override { return MediationNetwork::TestMediation; }

    // --- Test side (any thread) -----------------------------------------------------------------
    // Whether an advertisement of `format` is loaded (a show consumes it).
    void SetReady(AdFormat format, bool ready);
    // Load requests per format so far.
    int LoadRequests(AdFormat format) const;
    int ShowRequests(AdFormat format) const;
    // Every call in order, e.g. "SetHasUserConsent(true)", "CreateBanner(b1,TopCenter)".
    // The SDK key is never written here.
    std::vector<std::string> Calls() const;
    bool Called(const std::string& call) const;
    std::string sdkKey() const;
    // Notifications, delivered synchronously on the calling thread.
    void FireSdkInitialized();
    void Fire(AdFormat format, AdEvent event, const std::string& adUnitId, AdInfo info = {});
    int SubscriberCount(AdFormat format, AdEvent event) const { return notifier_.SubscriberCount(format, event); }

private:
    void Note(std::string call);

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::map<AdFormat, bool> ready_;
    std::map<AdFormat, int> loads_;
    std::map<AdFormat, int> shows_;
    std::string sdkKey_;
    bool initialized_ = false;
    AdNotifier notifier_;
};
