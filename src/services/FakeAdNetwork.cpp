/*
 * Stands in for an ad SDK by recording calls and counting load and show requests, without
 * producing any notification by itself. A test sets readiness with SetReady, runs the code under
 * test, fires the notifications it wants, and then inspects the calls and counts. mutex_ guards
 * the recorded state, while subscriptions and delivery are left to notifier_. Handlers run on the
 * thread that fires, and outside mutex_, so they can call back into the network.
 */
#include "services/FakeAdNetwork.h"

#include <algorithm>

// Takes mutex_ itself, so callers close their own locked scope before calling it.
void FakeAdNetwork::Note(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

void FakeAdNetwork::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) {
    std::string joined;
    // Joins with commas and no spaces: {"a", "b"} is recorded as
    // SetTestDeviceAdvertisingIdentifiers(a,b), and an empty list leaves the brackets empty.
    for (const auto& id : ids) joined += (joined.empty() ? "" : ",") + id;
    Note("SetTestDeviceAdvertisingIdentifiers(" + joined + ")");
}

void FakeAdNetwork::SetHasUserConsent(bool consent) {
    Note(std::string("SetHasUserConsent(") + (consent ? "true" : "false") + ")");
}

void FakeAdNetwork::SetSdkKey(const std::string& key) {
    {
        std::lock_guard lock(mutex_);
        sdkKey_ = key;
    }
    // The key is kept out of the call record; a test reads it through sdkKey().
    Note("SetSdkKey");
}

// Only records the request. Initialisation completes when the test calls FireSdkInitialized, which
// lets it examine the time in between.
void FakeAdNetwork::InitializeSdk() { Note("InitializeSdk"); }

bool FakeAdNetwork::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

// Generates the load, readiness and show methods for one full-screen format. Loading raises a
// count but does not make the ad ready; that takes SetReady. Readiness is kept per format, so the
// ad unit id is ignored there. Showing counts the request even when nothing was ready, then clears
// readiness, so a second show needs another SetReady. The # operator puts the method's name into
// the record, as in "ShowInterstitial(x)" for id x.
#define FAKE_FULLSCREEN(Load, IsReady, Show, Format)                       \
    void FakeAdNetwork::Load(const std::string& id) {                      \
        {                                                                  \
            std::lock_guard lock(mutex_);                                  \
            ++loads_[Format];                                              \
        }                                                                  \
        Note(#Load "(" + id + ")");                                        \
    }                                                                      \
    bool FakeAdNetwork::IsReady(const std::string&) const {                \
        std::lock_guard lock(mutex_);                                      \
        auto it = ready_.find(Format);                                     \
        return it != ready_.end() && it->second;                           \
    }                                                                      \
    void FakeAdNetwork::Show(const std::string& id) {                      \
        {                                                                  \
            std::lock_guard lock(mutex_);                                  \
            ++shows_[Format];                                              \
            ready_[Format] = false;                                        \
        }                                                                  \
        Note(#Show "(" + id + ")");                                        \
    }

FAKE_FULLSCREEN(LoadInterstitial, IsInterstitialReady, ShowInterstitial, AdFormat::Interstitial)
FAKE_FULLSCREEN(LoadRewardedAd, IsRewardedAdReady, ShowRewardedAd, AdFormat::Rewarded)
FAKE_FULLSCREEN(LoadAppOpenAd, IsAppOpenAdReady, ShowAppOpenAd, AdFormat::AppOpen)
#undef FAKE_FULLSCREEN

void FakeAdNetwork::CreateBanner(const std::string& id, AdViewPosition position) {
    // The position is recorded by name, for instance "CreateBanner(b1,TopCenter)".
    Note("CreateBanner(" + id + "," + ToString(position) + ")");
}

void FakeAdNetwork::LoadBanner(const std::string& id) {
    {
        std::lock_guard lock(mutex_);
        // Counted under the format alone, so loads of different banner ids add up to one total.
        ++loads_[AdFormat::Banner];
    }
    Note("LoadBanner(" + id + ")");
}

void FakeAdNetwork::SetBannerExtraParameter(const std::string& id, const std::string& key, const std::string& value) {
    Note("SetBannerExtraParameter(" + id + "," + key + "," + value + ")");
}

void FakeAdNetwork::ShowBanner(const std::string& id) {
    {
        std::lock_guard lock(mutex_);
        // Banners have no readiness flag here, so showing one changes only the count and the call
        // record.
        ++shows_[AdFormat::Banner];
    }
    Note("ShowBanner(" + id + ")");
}

// Hiding is recorded but leaves the show count alone, which therefore means requests made, not
// banners now visible.
void FakeAdNetwork::HideBanner(const std::string& id) { Note("HideBanner(" + id + ")"); }

void FakeAdNetwork::CreateMRec(const std::string& id, AdViewPosition position) {
    Note("CreateMRec(" + id + "," + ToString(position) + ")");
}

void FakeAdNetwork::ShowMRec(const std::string& id) {
    {
        std::lock_guard lock(mutex_);
        ++shows_[AdFormat::MRec];
    }
    Note("ShowMRec(" + id + ")");
}

void FakeAdNetwork::HideMRec(const std::string& id) { Note("HideMRec(" + id + ")"); }
void FakeAdNetwork::ShowMediationDebugger() { Note("ShowMediationDebugger"); }

void FakeAdNetwork::SetCreativeDebuggerEnabled(bool enabled) {
    Note(std::string("SetCreativeDebuggerEnabled(") + (enabled ? "true" : "false") + ")");
}

ListenerId FakeAdNetwork::SubscribeSdkInitialized(std::function<void()> handler) {
    return notifier_.SubscribeSdkInitialized(std::move(handler));
}

ListenerId FakeAdNetwork::Subscribe(AdFormat format, AdEvent event, AdHandler handler) {
    return notifier_.Subscribe(format, event, std::move(handler));
}

void FakeAdNetwork::Unsubscribe(ListenerId id) { notifier_.Unsubscribe(id); }

// Sets the answer of the matching Is...Ready method until the next show of that format or another
// SetReady. No Loaded notification is sent; a test that needs one fires it separately.
void FakeAdNetwork::SetReady(AdFormat format, bool ready) {
    std::lock_guard lock(mutex_);
    ready_[format] = ready;
}

int FakeAdNetwork::LoadRequests(AdFormat format) const {
    std::lock_guard lock(mutex_);
    // Uses find because operator[] could insert an entry and is not available in a const method; a
    // format that was never requested reads as 0.
    auto it = loads_.find(format);
    return it == loads_.end() ? 0 : it->second;
}

int FakeAdNetwork::ShowRequests(AdFormat format) const {
    std::lock_guard lock(mutex_);
    auto it = shows_.find(format);
    return it == shows_.end() ? 0 : it->second;
}

// Returns a copy made under the lock, in call order, so later calls do not alter what the test is
// reading.
std::vector<std::string> FakeAdNetwork::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

bool FakeAdNetwork::Called(const std::string& call) const {
    std::lock_guard lock(mutex_);
    // Compares the whole recorded text, arguments included: "ShowBanner(b1)" matches, but
    // "ShowBanner" alone does not.
    return std::find(calls_.begin(), calls_.end(), call) != calls_.end();
}

std::string FakeAdNetwork::sdkKey() const {
    std::lock_guard lock(mutex_);
    return sdkKey_;
}

// The flag is set before delivery, so a handler that asks IsInitialized() gets true. The lock is
// released first because handlers often go on to request loads, which take mutex_ again.
void FakeAdNetwork::FireSdkInitialized() {
    {
        std::lock_guard lock(mutex_);
        initialized_ = true;
    }
    notifier_.DeliverSdkInitialized();
}

// Takes `info` by value to fill in the gaps without touching the caller's copy. Firing Rewarded
// and Loaded for "r1" with an empty AdInfo delivers "r1", "REWARDED" and "FakeNetwork"; fields
// already set are kept, and Revenue passes through unchanged. Readiness is not affected by any
// event fired here.
void FakeAdNetwork::Fire(AdFormat format, AdEvent event, const std::string& adUnitId, AdInfo info) {
    if (info.AdUnitIdentifier.empty()) info.AdUnitIdentifier = adUnitId;
    if (info.AdFormat.empty()) info.AdFormat = ToString(format);
    if (info.NetworkName.empty()) info.NetworkName = "FakeNetwork";
    notifier_.Deliver(format, event, adUnitId, info);
}
