/*
 * Records events in arrival order and gives readers results copied or counted under the same lock.
 * Events logged while collection is off are dropped, not queued, so enabling it later does not
 * bring them back.
 */
#include "services/MemoryAnalyticsService.h"

#include <algorithm>

void MemoryAnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) {
    ++checks_;
    // Read at the time of the call, so a SetDependencyAnswer made before the posted answer runs
    // does not change it.
    DependencyStatus status = dependencies_;
    dispatch_([answer = std::move(answer), status] { answer(status); });
}

void MemoryAnalyticsService::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (!enabled_) return;
    std::lock_guard lock(mutex_);
    events_.push_back({name, parameters});
}

std::vector<MemoryAnalyticsService::Event> MemoryAnalyticsService::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::string> MemoryAnalyticsService::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : events_) out.push_back(e.name);
    return out;
}

int MemoryAnalyticsService::Count(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) { return e.name == name; }));
}
