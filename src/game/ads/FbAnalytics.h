#pragma once
// The game's analytics facade. It starts the analytics service once the
// platform reports the service's dependencies available, then starts the
// remote configuration fetch and records the login event. Every screen
// records its events through FbAnalytics::Instance()->LogEvent(name); events
// sent before the service has started are dropped, not queued.
#include <string>

#include "game/common/Singleton.h"
#include "services/AnalyticsService.h"

class FbAnalytics : public Singleton<FbAnalytics> {
public:
    // --- State -----------------------------------------------------------------------------
    // Last answer of the dependency check.
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    // True once the service has started; never goes back.
    bool analyticsInitialized = false;
    // Writes the facade's own status lines.
    bool IsLogEnabled = true;

    // --- Moments ------------------------------------------------------------------------------
    // Keeps the facade across scene loads and asks for the dependency check.
    void Start() override;

    // --- Operations -------------------------------------------------------------------------------
    void InitializeAnalytics();
    // Records the service's standard login event.
    void AnalyticsLogin();
    // Records `name` without parameters, once the service has started.
    void LogEvent(const std::string& name);
};
