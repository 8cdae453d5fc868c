#pragma once
// Fetches the game configuration document at every start and puts it in force.
// It registers the built-in record as the service's default for the "jsonData"
// parameter, fetches with no cache, keeps a copy of the fetched text in the
// preference store, hands it to RemoteDataHandler and sets the quality level.
// `dataSet` tells the splash that the configuration is settled for this run.
//
// Start-up never hangs on the network: the service gives up on a fetch after
// its time-out (5 s by default) and a failed fetch settles the run on the
// built-in record. Should `dataSet` still be false kStartupDeadlineSeconds of
// real time after this component started (analytics dependencies reported
// unavailable, so no fetch was ever started; or a fetch reported as still
// pending), it is raised anyway with the record already in force. The stored
// copy of an older fetch is deliberately not applied then: it was written by
// whatever version last fetched, and the built-in record is the one this
// build's levels are known to match.
#include <string>

#include "engine/Engine.h"
#include "services/ServiceTask.h"

class RemoteConfigDataFetcher : public Component {
public:
    static constexpr float kStartupDeadlineSeconds = 8.f;

    // The first fetcher created.
    static inline Ref<RemoteConfigDataFetcher> Instance;
    // Raised on the main thread after a successful fetch has been applied.
    static inline AtomicEvent<> RemoteConfigDataFetchedEvent;

    // --- Fields -------------------------------------------------------------------------------
    // Name of the remote parameter and of the preference key of the stored copy.
    std::string jsonData = "jsonData";
    // The configuration text last obtained.
    std::string jsonDataServer;
    // The built-in record as JSON text, registered as the service default.
    std::string defaultString;
    // The first fetch request of StartRemoteConfig.
    ServiceTaskPtr fetchTask;
    // True once the configuration is settled for this run; never reset.
    bool dataSet = false;
    // Scene setting: skip the service and settle at once.
    bool testing = false;

    // --- Moments -------------------------------------------------------------------------------
    // Registers the first fetcher; every fetcher survives scene loads.
    void Awake() override;
    // Takes the built-in record as the default and starts the start-up deadline.
    void Start() override;

    // --- Operations ------------------------------------------------------------------------------
    // Registers the default and fetches; called once per run by the analytics facade.
    void StartRemoteConfig();
    // Issues the tracked fetch; returns the task of its completion handler.
    ServiceTaskPtr FetchDataAsync();
    // The tracked fetch's completion handler (main thread).
    void FetchComplete(const ServiceTaskPtr& task);
    // Applies jsonDataServer to the record, sets the quality level, raises dataSet.
    void ApplyChanges();
    // Applies the stored copy of the last fetched document without contacting the service.
    void SetDataFromPrefs();

private:
    void TakeBuiltInDefault();
    Task StartupDeadline();
    bool defaultTaken_ = false;
};
