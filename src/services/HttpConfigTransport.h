#pragma once
// Fetches the configuration parameters with an HTTP(S) GET of the configured
// endpoint, or reads a file:// address, on a worker thread. The answer must be
//   {"parameters": {"<name>": "<value>", ...}}
// (values that are not strings are kept as their JSON text). No endpoint
// configured: every fetch fails at once. Other schemes are refused, and
// redirects may only go to http or https, so a settings file cannot make the
// game read arbitrary places.
#include <atomic>
#include <string>
#include <thread>

#include "services/ConfigTransport.h"

class HttpConfigTransport : public ConfigTransport {
public:
    // Answers larger than this are cut off and count as a failed fetch.
    static constexpr size_t kMaxAnswerBytes = 4 * 1024 * 1024;

    explicit HttpConfigTransport(std::string endpoint);
    // Aborts a running request and waits for its thread.
    ~HttpConfigTransport() override;

    void StartFetch(std::chrono::milliseconds timeout, Done done) override;

    // Parses an answer body into parameters (exposed for tests).
    static ConfigFetchOutcome ParseAnswer(const std::string& body);

private:
    ConfigFetchOutcome Fetch(std::chrono::milliseconds timeout);

    std::string endpoint_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};
