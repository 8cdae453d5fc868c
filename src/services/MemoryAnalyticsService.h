/*
 * Collects logged events in a vector that tests can inspect, and posts dependency answers through
 * the given dispatcher. Flags and the check counter are atomics and the event list has a mutex, so
 * game code and test may use different threads. Collection starts disabled, so a test sees no
 * events until it has been enabled.
 */
#pragma once
// Analytics kept in memory for tests, with a configurable dependency answer.
#include <atomic>
#include <mutex>

#include "services/AnalyticsService.h"
#include "services/MainThreadDispatch.h"

class MemoryAnalyticsService : public IAnalyticsService {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
    };

    MemoryAnalyticsService(MainThreadDispatch dispatch, DependencyStatus dependencies = DependencyStatus::Available)
        : dispatch_(std::move(dispatch)), dependencies_(dependencies) {}

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    // Forwards to the other overload so both share its enabled check; the event is stored with an
    // empty parameter list.
    void LogEvent(const std::string& name) override { LogEvent(name, {}); }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    // --- Test side ----------------------------------------------------------------------------
    void SetDependencyAnswer(DependencyStatus status) { dependencies_ = status; }
    bool collectionEnabled() const { return enabled_; }
    int dependencyChecks() const { return checks_; }
    // Events recorded so far (copy).
    std::vector<Event> events() const;
    // Names of the events recorded so far, in order.
    std::vector<std::string> names() const;
    // Matches the whole name exactly; 0 when it was never recorded.
    int Count(const std::string& name) const;

private:
    MainThreadDispatch dispatch_;
    std::atomic<DependencyStatus> dependencies_;
    std::atomic<bool> enabled_{false};
    std::atomic<int> checks_{0};
    // Guards events_ only; mutable so the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};
