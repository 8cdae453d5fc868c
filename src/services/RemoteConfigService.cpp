/*
 * Fetches configuration through a transport and serves values from two layers, activated ones over
 * defaults. A fetch only fills `fetched`; ActivateAsync copies that to `active`, which GetString
 * consults first. One fetch runs at a time, and callers arriving meanwhile wait for its result.
 * The state sits in a mutex-guarded Shared block because the transport may answer on another
 * thread, and the transport is called with that mutex released.
 */
#include "services/RemoteConfigService.h"

#include <condition_variable>

#include "engine/core/Log.h"

using Clock = std::chrono::system_clock;

// Held by shared_ptr so that a transport's handler can keep a weak reference and find out that the
// service is gone. The mutex guards all the other state here.
struct RemoteConfigService::Shared {
    std::mutex mutex;
    std::condition_variable idle;
    ConfigSettings settings;
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> active;
    bool haveFetched = false;
    ConfigInfo info;
    // The default value, the clock's epoch, means that no request has been made yet.
    Clock::time_point lastSourceRequest{};
    bool inFlight = false;
    bool finishing = false;  // answered, tasks not ended yet
    bool shuttingDown = false;
    std::vector<ServiceTaskPtr> waiting;  // tasks of the running fetch
};

RemoteConfigService::RemoteConfigService(std::unique_ptr<ConfigTransport> transport, MainThreadDispatch dispatch,
                                         std::chrono::milliseconds defaultTimeout)
    : dispatch_(std::move(dispatch)),
      defaultTimeout_(defaultTimeout),
      shared_(std::make_shared<Shared>()),
      transport_(std::move(transport)) {}

RemoteConfigService::~RemoteConfigService() {
    {
        std::lock_guard lock(shared_->mutex);
        // Must be set before the transport is destroyed, so that its last answer cancels the
        // waiting tasks instead of being recorded as a failed fetch.
        shared_->shuttingDown = true;
    }
    // The transport's destructor ends its running fetch (its `done` still runs,
    // and finds the service shutting down).
    transport_.reset();
    std::vector<ServiceTaskPtr> left;
    {
        std::lock_guard lock(shared_->mutex);
        // Normally empty, since OnFetched has taken the tasks already; this catches those of a
        // transport that dropped its handler without calling it.
        left.swap(shared_->waiting);
    }
    for (auto& t : left) t->Finish(ServiceTask::Status::Canceled);
}

ServiceTaskPtr RemoteConfigService::SetConfigSettingsAsync(const ConfigSettings& settings) {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->settings = settings;
    }
    return ServiceTask::Done(dispatch_, ServiceTask::Status::Completed);
}

ServiceTaskPtr RemoteConfigService::SetDefaultsAsync(const std::map<std::string, std::string>& defaults) {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->defaults = defaults;
    }
    return ServiceTask::Done(dispatch_, ServiceTask::Status::Completed);
}

std::chrono::milliseconds RemoteConfigService::EffectiveTimeout() const {
    std::lock_guard lock(shared_->mutex);
    uint64_t ms = shared_->settings.fetchTimeoutMs;
    // A configured timeout of 0 means unset and falls back to the constructor's default.
    return ms == 0 ? defaultTimeout_ : std::chrono::milliseconds(ms);
}

ServiceTaskPtr RemoteConfigService::FetchAsync(std::chrono::milliseconds cacheExpiration) {
    auto task = ServiceTask::Pending(dispatch_);
    // Takes the same non-recursive mutex, so it has to be called before the lock below.
    const auto timeout = EffectiveTimeout();
    const auto now = Clock::now();
    {
        std::lock_guard lock(shared_->mutex);
        Shared& s = *shared_;
        if (s.shuttingDown) {
            task->Finish(ServiceTask::Status::Canceled);
            return task;
        }
        // The caller joins the running fetch; its own cacheExpiration and timeout have no effect.
        if (s.inFlight) {
            s.waiting.push_back(task);
            return task;
        }
        // With an expiration of one hour, values fetched ten minutes ago complete the task without
        // a request. An expiration of 0 skips the cache but not the throttling below.
        if (cacheExpiration.count() > 0 && s.haveFetched && now - s.info.fetchTime < cacheExpiration) {
            s.info.lastFetchStatus = LastFetchStatus::Success;
            task->Finish(ServiceTask::Status::Completed);
            return task;
        }
        auto minimum = std::chrono::milliseconds(s.settings.minimumFetchIntervalMs);
        // Measured from the start of the last request, whether or not it succeeded. With a minimum
        // of 60000 ms and a request at 12:00:00, a call at 12:00:20 faults and throttledEndTime
        // becomes 12:01:00. The max keeps a later end already set by the server.
        bool clientThrottle = minimum.count() > 0 && s.lastSourceRequest != Clock::time_point{} &&
                              now - s.lastSourceRequest < minimum;
        if (clientThrottle) s.info.throttledEndTime = std::max(s.info.throttledEndTime, s.lastSourceRequest + minimum);
        if (clientThrottle || now < s.info.throttledEndTime) {
            s.info.lastFetchStatus = LastFetchStatus::Failure;
            s.info.lastFetchFailureReason = FetchFailureReason::Throttled;
            task->Finish(ServiceTask::Status::Faulted);
            return task;
        }
        s.inFlight = true;
        s.lastSourceRequest = now;
        s.info.lastFetchStatus = LastFetchStatus::Pending;
        s.waiting.push_back(task);
    }
    std::weak_ptr<Shared> weak = shared_;
    // Called after the lock is released, because a transport may answer inside StartFetch and
    // OnFetched locks the same mutex.
    transport_->StartFetch(timeout, [weak](ConfigFetchOutcome outcome) {
        if (auto shared = weak.lock()) OnFetched(shared, std::move(outcome));
    });
    return task;
}

void RemoteConfigService::OnFetched(const std::shared_ptr<Shared>& shared, ConfigFetchOutcome outcome) {
    std::vector<ServiceTaskPtr> done;
    ServiceTask::Status status = ServiceTask::Status::Faulted;
    {
        std::lock_guard lock(shared->mutex);
        Shared& s = *shared;
        s.inFlight = false;
        // Raised in the same locked section that clears `inFlight`, so WaitUntilIdle cannot see a
        // gap between the answer and the ending of its tasks.
        s.finishing = true;
        done.swap(s.waiting);
        if (s.shuttingDown) {
            status = ServiceTask::Status::Canceled;
        } else {
            switch (outcome.kind) {
                case ConfigFetchOutcome::Kind::Ok:
                    // Replaces the whole map, so a parameter missing from the new answer
                    // disappears. The other outcomes leave earlier fetched values in place.
                    s.fetched = std::move(outcome.values);
                    s.haveFetched = true;
                    s.info.lastFetchStatus = LastFetchStatus::Success;
                    s.info.fetchTime = Clock::now();
                    status = ServiceTask::Status::Completed;
                    break;
                case ConfigFetchOutcome::Kind::Throttled:
                    s.info.lastFetchStatus = LastFetchStatus::Failure;
                    s.info.lastFetchFailureReason = FetchFailureReason::Throttled;
                    // FetchAsync refuses requests until then: a retryAfter of 60 s blocks them for
                    // a minute, even with no minimum interval set.
                    s.info.throttledEndTime = Clock::now() + outcome.retryAfter;
                    break;
                case ConfigFetchOutcome::Kind::Invalid:
                    s.info.lastFetchStatus = LastFetchStatus::Failure;
                    s.info.lastFetchFailureReason = FetchFailureReason::Invalid;
                    break;
                case ConfigFetchOutcome::Kind::Failed:
                    s.info.lastFetchStatus = LastFetchStatus::Failure;
                    s.info.lastFetchFailureReason = FetchFailureReason::Error;
                    break;
            }
        }
    }
    if (outcome.kind != ConfigFetchOutcome::Kind::Ok && !outcome.detail.empty())
        Log::Warning("Remote configuration fetch: " + outcome.detail);
    // Finished without the lock held, and before `finishing` is cleared.
    for (auto& t : done) t->Finish(status);
    {
        std::lock_guard lock(shared->mutex);
        shared->finishing = false;
    }
    shared->idle.notify_all();
}

bool RemoteConfigService::WaitUntilIdle(std::chrono::milliseconds limit) const {
    std::unique_lock lock(shared_->mutex);
    // The condition is tested again after each wakeup; the result is false if the service is still
    // busy when the limit runs out.
    return shared_->idle.wait_for(lock, limit, [&] { return !shared_->inFlight && !shared_->finishing; });
}

ServiceTaskPtr RemoteConfigService::ActivateAsync() {
    {
        std::lock_guard lock(shared_->mutex);
        // Before the first successful fetch `active` stays as it is, yet the task still completes.
        if (shared_->haveFetched) shared_->active = shared_->fetched;
    }
    return ServiceTask::Done(dispatch_, ServiceTask::Status::Completed);
}

ConfigInfo RemoteConfigService::Info() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->info;
}

// A fetched value stays invisible here until activated. An unknown key returns "", the same as a
// key whose value is empty.
std::string RemoteConfigService::GetString(const std::string& key) const {
    std::lock_guard lock(shared_->mutex);
    if (auto it = shared_->active.find(key); it != shared_->active.end()) return it->second;
    if (auto it = shared_->defaults.find(key); it != shared_->defaults.end()) return it->second;
    return "";
}
