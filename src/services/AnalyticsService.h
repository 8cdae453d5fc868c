#pragma once
// The analytics service: a dependency check answered on the main thread,
// a collection switch (off until enabled), and events by name with optional
// typed parameters. The game reaches it through its analytics facade.
#include <functional>
#include <string>
#include <variant>
#include <vector>

// --- Dependency check -------------------------------------------------------------------

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

// "Available", "UnavailableOther", ...
const char* ToString(DependencyStatus status);

// --- Events ------------------------------------------------------------------------------

// One named parameter; kept in the order given.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, long long, double> value;
};

class IAnalyticsService {
public:
    // The service's standard login event.
    static constexpr const char* kLoginEvent = "login";

    virtual ~IAnalyticsService() = default;

    // --- Start-up --------------------------------------------------------------------------
    // Checks (and fixes what it can of) the platform dependencies; `answer`
    // runs on the main thread on a coming frame.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) = 0;
    // Events are dropped until collection is enabled.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;

    // --- Recording ---------------------------------------------------------------------------
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    void LogLoginEvent() { LogEvent(kLoginEvent); }
};
