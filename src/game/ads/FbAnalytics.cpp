/*
 * Brings the analytics service up in steps and gates the game's named events on the result. Start
 * asks for the dependency check, whose answer leads to InitializeAnalytics or to an error line.
 * InitializeAnalytics then sets the analyticsInitialized flag that LogEvent tests.
 */
#include "game/ads/FbAnalytics.h"

#include "game/config/RemoteConfigDataFetcher.h"
#include "services/GameServices.h"

namespace {
IAnalyticsService* Service() {
    GameServices* s = GameServices::Instance();
    return s ? &s->analytics() : nullptr;
}
}  // namespace

void FbAnalytics::Start() {
    DontDestroyOnLoad(gameObject());
    IAnalyticsService* service = Service();
    if (!service) {
        Log::Error("Analytics unavailable: no analytics service in this run");
        return;
    }
    // The answer may come after this object is destroyed, so the callback holds a reference and
    // checks it before use.
    Ref<FbAnalytics> self(this);
    service->CheckAndFixDependenciesAsync([self](DependencyStatus status) {
        FbAnalytics* fb = self.get();
        if (!fb) return;
        fb->dependencyStatus = status;
        if (status == DependencyStatus::Available)
            fb->InitializeAnalytics();
        else
            Log::Error(std::string("Could not resolve all analytics dependencies: ") + ToString(status));
    });
}

void FbAnalytics::InitializeAnalytics() {
    IAnalyticsService* service = Service();
    if (!service) return;
    if (IsLogEnabled) Log::Info("Enabling data collection.");
    service->SetAnalyticsCollectionEnabled(true);
    if (IsLogEnabled) Log::Info("Set user properties.");
    // Set before the remote configuration starts, so events logged from there on already pass
    // LogEvent's check.
    analyticsInitialized = true;
    if (RemoteConfigDataFetcher::Instance)
        RemoteConfigDataFetcher::Instance->StartRemoteConfig();
    else
        Log::Error("No remote configuration fetcher in this run; the built-in configuration stays in force");
    AnalyticsLogin();
}

// Calls the service directly, without testing analyticsInitialized.
void FbAnalytics::AnalyticsLogin() {
    IAnalyticsService* service = Service();
    if (!service) return;
    if (IsLogEnabled) Log::Info("Logging a login event.");
    service->LogLoginEvent();
}

void FbAnalytics::LogEvent(const std::string& name) {
    if (!analyticsInitialized) return;
    if (IAnalyticsService* service = Service()) service->LogEvent(name);
}
