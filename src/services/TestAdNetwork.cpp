/*
 * Simulates an advertisement network on a clock of its own. Calls such as InitializeSdk and Load
 * only record deadlines against now_; Advance moves that clock and turns whatever is due into
 * notices. Notices go through Queue to a worker thread, which hands them to notifier_ one by one
 * in order. mutex_ guards the advertisement state and queueMutex_ the queue; the two are never
 * held together, because each method collects its notices under mutex_ and queues them after
 * releasing it.
 */
#include "services/TestAdNetwork.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace {

const char* Label(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "Test interstitial";
        case AdFormat::Rewarded: return "Test rewarded video";
        case AdFormat::AppOpen: return "Test app-open ad";
        case AdFormat::Banner: return "Test banner";
        case AdFormat::MRec: return "Test rectangle banner";
    }
    // Reached only by a value outside the enumerators; without it such a value would run off the
    // end of the function.
    return "Test ad";
}

// %g keeps six significant digits and drops trailing zeros: 5.0 gives "5", 2.5 gives "2.5" and
// 12.3456789 gives "12.3457".
std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

}  // namespace

// The worker enters DeliveryLoop as soon as worker_ is constructed, so the queue, its mutex, its
// condition variable and the flags have to be declared ahead of worker_.
TestAdNetwork::TestAdNetwork(TestAdNetworkOptions options)
    : options_(options), rng_(options.seed), worker_([this] { DeliveryLoop(); }) {}

TestAdNetwork::~TestAdNetwork() {
    {
        // The flag is set under the lock so that the worker can't miss it between testing its
        // condition and going to sleep, which would leave join waiting forever. A delivery in
        // progress is finished first; notices still queued are dropped.
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queueCv_.notify_all();
    worker_.join();
}

// --- Set-up ----------------------------------------------------------------------------------

void TestAdNetwork::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) {
    Log::Info("Test ad network: " + std::to_string(ids.size()) + " test device(s) registered");
}

void TestAdNetwork::SetHasUserConsent(bool consent) {
    Log::Info(std::string("Test ad network: user consent ") + (consent ? "given" : "not given"));
}

void TestAdNetwork::SetSdkKey(const std::string& key) {
    // The key is a deployment secret: only whether one was given is ever told.
    Log::Info(std::string("Test ad network: SDK key ") + (key.empty() ? "missing" : "set"));
}

void TestAdNetwork::InitializeSdk() {
    std::lock_guard lock(mutex_);
    // A repeated call, whether initialisation is pending or done, neither restarts the wait nor
    // causes a second notice.
    if (initialized_ || initAt_) return;
    initAt_ = now_ + options_.initLatency;
}

bool TestAdNetwork::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

// --- Loads and shows -------------------------------------------------------------------------

void TestAdNetwork::Load(AdFormat format, const std::string& adUnitId) {
    std::lock_guard lock(mutex_);
    // A load refused here produces no LoadFailed notice, so a caller waiting for one would wait in
    // vain.
    if (!initialized_) {
        Log::Warning(std::string("Test ad network: ") + ToString(format) + " load before initialisation ignored");
        return;
    }
    UnitKey key{format, adUnitId};
    // A unit already loaded or loading keeps its state and deadline, and the extra call brings no
    // notice of its own. The unit on screen is in neither container, so its successor can be
    // loaded meanwhile.
    if (loaded_.count(key) || loading_.count(key)) return;
    loading_[key] = now_ + options_.loadLatency;
}

bool TestAdNetwork::IsLoaded(AdFormat format, const std::string& adUnitId) const {
    std::lock_guard lock(mutex_);
    return loaded_.count({format, adUnitId}) > 0;
}

// Reads no guarded state and takes no lock, so it can be called with mutex_ held.
TestAdNetwork::Notice TestAdNetwork::MakeNotice(AdFormat format, AdEvent event, const std::string& adUnitId,
                                                double revenue) const {
    Notice n;
    n.format = format;
    n.event = event;
    n.adUnitId = adUnitId;
    n.info.AdUnitIdentifier = adUnitId;
    n.info.AdFormat = ToString(format);
    n.info.NetworkName = kNetworkName;
    n.info.Revenue = revenue;
    return n;
}

void TestAdNetwork::ShowFullScreen(AdFormat format, const std::string& adUnitId) {
    std::vector<Notice> out;
    {
        std::lock_guard lock(mutex_);
        UnitKey key{format, adUnitId};
        // One full-screen advertisement at a time, and only a loaded one. A refusal is logged but
        // sends no notice.
        if (showing_ || !loaded_.count(key)) {
            Log::Warning(std::string("Test ad network: ") + Label(format) + " not shown (" +
                         (showing_ ? "another advertisement is on screen" : "none loaded") + ")");
            return;
        }
        // Showing uses up the load: the unit needs another Load before it can be shown again.
        loaded_.erase(key);
        TestAdView view;
        view.format = format;
        view.adUnitId = adUnitId;
        view.label = Label(format);
        view.shownAt = now_;
        // A rewarded video can be closed from the start, at the price of the reward: shown at 10,
        // it has closableAt 10, whereas an interstitial has 10 + kInterstitialClosableAfter.
        view.closableAt = now_ + (format == AdFormat::Interstitial ? kInterstitialClosableAfter
                                  : format == AdFormat::AppOpen    ? kAppOpenClosableAfter
                                                                   : 0.0);
        view.rewardAt = format == AdFormat::Rewarded ? now_ + kRewardAfter : 0.0;
        showing_ = view;
        out.push_back(MakeNotice(format, AdEvent::Displayed, adUnitId));
        out.push_back(MakeNotice(format, AdEvent::RevenuePaid, adUnitId, options_.revenuePerImpression));
        Log::Info(std::string("Test ad network: ") + view.label + " on screen");
    }
    Queue(std::move(out));
}

bool TestAdNetwork::CloseFullScreenAd() {
    std::vector<Notice> out;
    {
        std::lock_guard lock(mutex_);
        if (!showing_ || now_ < showing_->closableAt) return false;
        CloseLocked(out);
    }
    Queue(std::move(out));
    return true;
}

// Expects mutex_ held and showing_ set, and leaves queueing `out` to the caller. An early close of
// a rewarded video still sends Hidden, just without a RewardReceived before it.
void TestAdNetwork::CloseLocked(std::vector<Notice>& out) {
    const TestAdView& v = *showing_;
    if (v.format == AdFormat::Rewarded && !v.rewardEarned)
        Log::Info("Test ad network: rewarded video closed before the reward");
    out.push_back(MakeNotice(v.format, AdEvent::Hidden, v.adUnitId));
    Log::Info(std::string("Test ad network: ") + v.label + " closed after " + Seconds(now_ - v.shownAt) + " s");
    // Has to stay last, since v refers into showing_.
    showing_.reset();
}

// --- Banners ---------------------------------------------------------------------------------

void TestAdNetwork::CreateBanner(const std::string& adUnitId, AdViewPosition position) {
    std::lock_guard lock(mutex_);
    // Creating the same unit again replaces its strip, which starts hidden even if the old one was
    // visible.
    strips_[{AdFormat::Banner, adUnitId}] = Strip{position, false};
}

void TestAdNetwork::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
    std::lock_guard lock(mutex_);
    strips_[{AdFormat::MRec, adUnitId}] = Strip{position, false};
}

void TestAdNetwork::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                            const std::string& value) {
    (void)adUnitId;
    // Adaptive sizing means nothing to a labelled strip; accepted for the record.
    Log::Info("Test ad network: banner parameter " + key + " = " + value);
}

void TestAdNetwork::SetStripVisible(AdFormat format, const std::string& adUnitId, bool visible) {
    std::vector<Notice> out;
    {
        std::lock_guard lock(mutex_);
        auto it = strips_.find({format, adUnitId});
        if (it == strips_.end()) {
            Log::Warning(std::string("Test ad network: ") + Label(format) + " shown or hidden before it was created");
            return;
        }
        // Revenue is paid only on the change from hidden to visible, so the old state is tested
        // before it is overwritten: show, show, hide, show pays twice.
        if (visible && !it->second.visible)
            out.push_back(MakeNotice(format, AdEvent::RevenuePaid, adUnitId, options_.revenuePerImpression));
        it->second.visible = visible;
    }
    Queue(std::move(out));
}

std::optional<TestAdView> TestAdNetwork::FullScreenAd() const {
    std::lock_guard lock(mutex_);
    return showing_;
}

std::vector<TestAdStrip> TestAdNetwork::VisibleStrips() const {
    std::lock_guard lock(mutex_);
    std::vector<TestAdStrip> out;
    for (const auto& [key, strip] : strips_)
        if (strip.visible) out.push_back({key.first, key.second, strip.position, Label(key.first)});
    return out;
}

// --- Debugging -------------------------------------------------------------------------------

void TestAdNetwork::ShowMediationDebugger() { Log::Info("Test ad network: mediation debugger opened"); }

void TestAdNetwork::SetCreativeDebuggerEnabled(bool enabled) {
    Log::Info(std::string("Test ad network: creative debugger ") + (enabled ? "on" : "off"));
}

// --- Notifications ---------------------------------------------------------------------------

ListenerId TestAdNetwork::SubscribeSdkInitialized(std::function<void()> handler) {
    return notifier_.SubscribeSdkInitialized(std::move(handler));
}

ListenerId TestAdNetwork::Subscribe(AdFormat format, AdEvent event, AdHandler handler) {
    return notifier_.Subscribe(format, event, std::move(handler));
}

void TestAdNetwork::Unsubscribe(ListenerId id) { notifier_.Unsubscribe(id); }

void TestAdNetwork::EndFrame() { Advance(Time::realtimeAsDouble()); }

// Fires whatever has fallen due by `now`. Deadlines are met at the first call that reaches them,
// not at their exact time: one at 1.5 with calls at 1.4 and 2.0 fires at 2.0. A single large step
// can fire several, in the order of the steps below.
void TestAdNetwork::Advance(double now) {
    std::vector<Notice> out;
    {
        std::lock_guard lock(mutex_);
        // The clock never runs backwards; an earlier time leaves now_ alone but still checks the
        // deadlines.
        if (now > now_) now_ = now;
        if (initAt_ && now_ >= *initAt_) {
            initAt_.reset();
            initialized_ = true;
            Notice n;
            n.sdkInitialized = true;
            out.push_back(n);
        }
        for (auto it = loading_.begin(); it != loading_.end();) {
            if (now_ < it->second) {
                ++it;
                continue;
            }
            auto [format, unit] = it->first;
            std::uniform_real_distribution<double> roll(0.0, 1.0);
            // The roll lies in [0, 1), so a fillRate of 1 fills every load and 0 fills none; at
            // 0.25 a roll of 0.2 fills and 0.25 doesn't. With failLoads set, no random number is
            // drawn.
            bool filled = !options_.failLoads && roll(rng_) < options_.fillRate;
            // Inserted before the notice is queued, so IsLoaded already agrees when Loaded is
            // delivered.
            if (filled) loaded_.insert(it->first);
            out.push_back(MakeNotice(format, filled ? AdEvent::Loaded : AdEvent::LoadFailed, unit));
            // Filled or not, the load is over; after a failure the unit can be requested again.
            // erase returns the next entry, which keeps the loop valid.
            it = loading_.erase(it);
        }
        // Comes before the automatic close, so that RewardReceived is queued ahead of Hidden when
        // both happen in one step. rewardEarned keeps the reward from being given twice.
        if (showing_ && showing_->format == AdFormat::Rewarded && !showing_->rewardEarned &&
            now_ >= showing_->rewardAt) {
            showing_->rewardEarned = true;
            showing_->closableAt = now_;
            out.push_back(MakeNotice(AdFormat::Rewarded, AdEvent::RewardReceived, showing_->adUnitId));
            Log::Info("Test ad network: reward earned");
        }
        if (showing_ && options_.autoClose) {
            // A rewarded video's closableAt starts at the moment it was shown, so closing by it
            // would forfeit the reward; rewardAt is used instead.
            double closeAt = showing_->format == AdFormat::Rewarded ? showing_->rewardAt : showing_->closableAt;
            if (now_ >= closeAt) CloseLocked(out);
        }
    }
    Queue(std::move(out));
}

void TestAdNetwork::Queue(std::vector<Notice> notices) {
    if (notices.empty()) return;
    {
        std::lock_guard lock(queueMutex_);
        for (auto& n : notices) queue_.push_back(std::move(n));
    }
    // The worker and WaitIdle callers sleep on the same condition variable. Waking just one could
    // pick a WaitIdle caller and leave the worker asleep with work queued.
    queueCv_.notify_all();
}

void TestAdNetwork::DeliveryLoop() {
    std::unique_lock lock(queueMutex_);
    for (;;) {
        queueCv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Notice n = std::move(queue_.front());
        queue_.pop_front();
        // Marks a notice that has left the queue but isn't delivered yet; without it WaitIdle
        // would return too early.
        delivering_ = true;
        // Released during delivery, so a handler can call methods that queue further notices
        // without deadlocking.
        lock.unlock();
        if (n.sdkInitialized)
            notifier_.DeliverSdkInitialized();
        else
            notifier_.Deliver(n.format, n.event, n.adUnitId, n.info);
        lock.lock();
        delivering_ = false;
        queueCv_.notify_all();
    }
}

// Waits for queued notices only; loads and other deadlines still need Advance. It must not be
// called from within a delivery, because delivering_ stays set until that delivery returns.
// Shutdown also ends the wait, even with notices left.
void TestAdNetwork::WaitIdle() {
    std::unique_lock lock(queueMutex_);
    queueCv_.wait(lock, [&] { return stopping_ || (queue_.empty() && !delivering_); });
}
