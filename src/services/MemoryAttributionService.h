#pragma once
// Attribution reports kept in memory for tests.
#include <mutex>

#include "services/AttributionService.h"

class MemoryAttributionService : public IAttributionService {
public:
    void LogAdRevenue(const AdRevenueReport& report) override {
        std::lock_guard lock(mutex_);
        reports_.push_back(report);
    }
    // Reports so far (copy).
    std::vector<AdRevenueReport> reports() const {
        std::lock_guard lock(mutex_);
        return reports_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<AdRevenueReport> reports_;
};
