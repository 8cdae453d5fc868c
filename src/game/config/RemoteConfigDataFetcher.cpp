/*
 * Moves configuration text from the built-in record or the remote service into RemoteDataHandler
 * and raises dataSet once the outcome is settled. Start captures the default and starts the
 * deadline; StartRemoteConfig registers that default and ends in FetchDataAsync, whose main-thread
 * continuation is FetchComplete. A successful fetch stores the text and goes through ApplyChanges,
 * while a failed one or a missing service raises dataSet and leaves the record as it is.
 */
#include "game/config/RemoteConfigDataFetcher.h"

#include <ctime>

#include "engine/prefs/PlayerPrefs.h"
#include "game/config/AdjustQualityBasedOnRAM.h"
#include "game/config/RemoteDataHandler.h"
#include "services/GameServices.h"

namespace {

IRemoteConfigService* Service() {
    GameServices* s = GameServices::Instance();
    return s ? &s->remoteConfig() : nullptr;
}

// Local time as "2026-12-23 11:08:00".
std::string FormatTime(std::chrono::system_clock::time_point t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&secs, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

}  // namespace

void RemoteConfigDataFetcher::Awake() {
    if (!Instance) Instance = this;
    DontDestroyOnLoad(gameObject());
}

void RemoteConfigDataFetcher::Start() {
    TakeBuiltInDefault();
    StartCoroutine(StartupDeadline());
}

void RemoteConfigDataFetcher::TakeBuiltInDefault() {
    if (defaultTaken_) return;
    // Start and StartRemoteConfig both call this, in either order, and the flag lets only the
    // first call act. A second run could overwrite fetched text in jsonDataServer with the
    // default. It is set before the holder check, so a missing holder is reported once and not
    // tried again.
    defaultTaken_ = true;
    if (!RemoteDataHandler::Instance) {
        Log::Error("No configuration record holder; the remote configuration has no built-in default");
        return;
    }
    defaultString = RemoteDataHandler::Instance->m_JsonData.ToJson(4);
    jsonDataServer = defaultString;
}

Task RemoteConfigDataFetcher::StartupDeadline() {
    co_await WaitForSecondsRealtime(kStartupDeadlineSeconds);
    if (dataSet) co_return;
    Log::Warning("Remote configuration not settled after " + std::to_string(static_cast<int>(kStartupDeadlineSeconds)) +
                 " s; going on with the configuration in force");
    // This cancels nothing: a fetch that succeeds later still reaches ApplyChanges and hands its
    // text to the record holder.
    dataSet = true;
}

void RemoteConfigDataFetcher::StartRemoteConfig() {
    if (testing) {
        dataSet = true;
        return;
    }
    // The analytics answer can come before this component's first frame.
    TakeBuiltInDefault();
    IRemoteConfigService* service = Service();
    if (!service) {
        Log::Error("No remote configuration service in this run; the built-in configuration stays in force");
        dataSet = true;
        return;
    }
    // A time-out of 0 asks for the service's default time-out, never for none.
    service->SetConfigSettingsAsync(ConfigSettings{0, 0});
    service->SetDefaultsAsync({{jsonData, defaultString}})->ContinueWithOnMainThread([](const ServiceTaskPtr&) {
        Log::Info("RemoteConfig configured and ready!");
    });
    fetchTask = service->FetchAsync(std::chrono::milliseconds(0));
    FetchDataAsync();
}

ServiceTaskPtr RemoteConfigDataFetcher::FetchDataAsync() {
    IRemoteConfigService* service = Service();
    if (!service) return nullptr;
    Log::Info("Fetching data...");
    // The fetch can outlast this component. The handler holds a Ref, which reads as empty after
    // destruction, so a late completion is dropped and does not touch a dead object.
    Ref<RemoteConfigDataFetcher> self(this);
    return service->FetchAsync(std::chrono::milliseconds(0))->ContinueWithOnMainThread([self](const ServiceTaskPtr& t) {
        if (RemoteConfigDataFetcher* f = self.get()) f->FetchComplete(t);
    });
}

void RemoteConfigDataFetcher::FetchComplete(const ServiceTaskPtr& task) {
    // The task's state only chooses the log line; what happens to the configuration depends on the
    // service's last fetch status below.
    if (task->IsCanceled())
        Log::Info("Fetch canceled.");
    else if (task->IsFaulted())
        Log::Info("Fetch encountered an error.");
    else if (task->IsCompleted())
        Log::Info("Fetch completed successfully!");

    IRemoteConfigService* service = Service();
    if (!service) {
        dataSet = true;
        return;
    }
    const ConfigInfo info = service->Info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success: {
            auto fetchTime = info.fetchTime;
            service->ActivateAsync()->ContinueWithOnMainThread([fetchTime](const ServiceTaskPtr&) {
                Log::Info("Remote data loaded and ready (last fetch time " + FormatTime(fetchTime) + ").");
            });
            jsonDataServer = service->GetString(jsonData);
            PlayerPrefs::SetString(jsonData, jsonDataServer);
            PlayerPrefs::SetInt("OneTimeConfigChecked", 1);
            PlayerPrefs::Save();
            // Applied before the event is raised, so listeners find dataSet already true and the
            // new text already handed to the record holder.
            ApplyChanges();
            if (RemoteConfigDataFetchedEvent.GetListenerCount() > 0) RemoteConfigDataFetchedEvent.Invoke();
            break;
        }
        case LastFetchStatus::Failure:
            dataSet = true;
            switch (info.lastFetchFailureReason) {
                case FetchFailureReason::Throttled:
                    Log::Info("Fetch throttled until " + FormatTime(info.throttledEndTime));
                    break;
                case FetchFailureReason::Error:
                    Log::Info("Fetch failed for unknown reason");
                    break;
                case FetchFailureReason::Invalid:
                    break;
            }
            break;
        case LastFetchStatus::Pending:
            Log::Info("Latest Fetch call still pending.");
            break;
    }
}

void RemoteConfigDataFetcher::ApplyChanges() {
    // The record must be updated before SetQuality, which reads its memory thresholds from there.
    // Empty text leaves the record alone, but the quality level is still set and dataSet still
    // raised.
    if (!jsonDataServer.empty() && RemoteDataHandler::Instance) RemoteDataHandler::Instance->SetJsonData(jsonDataServer);
    if (AdjustQualityBasedOnRAM::Instance) AdjustQualityBasedOnRAM::Instance->SetQuality();
    dataSet = true;
}

void RemoteConfigDataFetcher::SetDataFromPrefs() {
    jsonDataServer = PlayerPrefs::GetString(jsonData, "");
    ApplyChanges();
}
