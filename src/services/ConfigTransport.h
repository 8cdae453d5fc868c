#pragma once
// How the remote configuration service reaches its source. The service owns
// caching, throttling and activation; a transport only fetches the parameters once.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>

struct ConfigFetchOutcome {
    enum class Kind {
        Ok,         // `values` hold the parameters
        Failed,     // no answer, a time-out, a server error or an unusable answer
        Throttled,  // the source asked us to come back after `retryAfter`
        Invalid,    // the request itself was refused (bad address, 4xx)
    };
    Kind kind = Kind::Failed;
    std::map<std::string, std::string> values;
    std::chrono::seconds retryAfter{0};
    // For the log: what went wrong, in a few words.
    std::string detail;
};

class ConfigTransport {
public:
    using Done = std::function<void(ConfigFetchOutcome)>;
    virtual ~ConfigTransport() = default;

    // Starts one fetch; `done` runs exactly once, on any thread, also when the
    // transport is destroyed first (with Failed). Never called while a
    // previous fetch of this transport is still running.
    virtual void StartFetch(std::chrono::milliseconds timeout, Done done) = 0;
};
