#pragma once
// The remote configuration service: string parameters with registered
// defaults, fetched from a source (HTTP, a file, or a test script), held until
// activated. Completion handlers run on the main thread.
//
// Fetching:
// - A fetch asked for while another one is running joins it; both tasks end
//   together, so a burst of requests costs the source one answer.
// - A cache expiration > 0 serves the last fetched values when they are
//   younger than that, without asking the source.
// - A minimum fetch interval > 0 refuses (status failure, reason throttled)
//   fetches that would reach the source sooner than that after the last one;
//   a source that answers "too many requests" throttles us the same way.
// - A fetch time-out of 0 means the service's default time-out (5 s unless
//   constructed otherwise): a request without any limit could hold the
//   start-up splash forever, which the game never allows.
// - Activation takes effect at the call, so the fetched values can be read
//   right after asking for it; its task only reports back.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/ConfigTransport.h"
#include "services/ServiceTask.h"

struct ConfigSettings {
    uint64_t fetchTimeoutMs = 0;          // 0: the service's default
    uint64_t minimumFetchIntervalMs = 0;  // 0: no client-side throttling
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

// What the service knows about its latest fetch.
struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Error;
    std::chrono::system_clock::time_point throttledEndTime{};
    // When the values last came from the source (the epoch when never).
    std::chrono::system_clock::time_point fetchTime{};
};

class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;

    // --- Set-up ---------------------------------------------------------------------------
    virtual ServiceTaskPtr SetConfigSettingsAsync(const ConfigSettings& settings) = 0;
    // Values served for parameters the source never sent.
    virtual ServiceTaskPtr SetDefaultsAsync(const std::map<std::string, std::string>& defaults) = 0;

    // --- Fetch and activate -----------------------------------------------------------------
    // Completed when values were obtained (or served from the cache), faulted
    // when the fetch failed, cancelled when the service shut down first.
    virtual ServiceTaskPtr FetchAsync(std::chrono::milliseconds cacheExpiration) = 0;
    // Makes the last fetched values the ones GetString reads.
    virtual ServiceTaskPtr ActivateAsync() = 0;

    // --- Reading ------------------------------------------------------------------------------
    virtual ConfigInfo Info() const = 0;
    // The active value, else the default, else empty.
    virtual std::string GetString(const std::string& key) const = 0;
};

// The service over any transport (HttpConfigTransport, FakeConfigTransport).
class RemoteConfigService : public IRemoteConfigService {
public:
    RemoteConfigService(std::unique_ptr<ConfigTransport> transport, MainThreadDispatch dispatch,
                        std::chrono::milliseconds defaultTimeout = std::chrono::milliseconds(5000));
    // Stops the transport; fetches still running end cancelled.
    ~RemoteConfigService() override;

    ServiceTaskPtr SetConfigSettingsAsync(const ConfigSettings& settings) override;
    ServiceTaskPtr SetDefaultsAsync(const std::map<std::string, std::string>& defaults) override;
    ServiceTaskPtr FetchAsync(std::chrono::milliseconds cacheExpiration) override;
    ServiceTaskPtr ActivateAsync() override;
    ConfigInfo Info() const override;
    std::string GetString(const std::string& key) const override;

    // The time-out a fetch uses with the current settings.
    std::chrono::milliseconds EffectiveTimeout() const;
    // Blocks until no fetch is running, at most `limit`; true when idle. For
    // tests and tools that must know the transport's thread has answered.
    bool WaitUntilIdle(std::chrono::milliseconds limit) const;

private:
    struct Shared;
    static void OnFetched(const std::shared_ptr<Shared>& shared, ConfigFetchOutcome outcome);

    MainThreadDispatch dispatch_;
    std::chrono::milliseconds defaultTimeout_;
    // The state the transport's thread also touches lives behind one lock.
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<ConfigTransport> transport_;
};
