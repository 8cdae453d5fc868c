#pragma once
// A configuration source driven by the test: each fetch waits until the test
// answers it (from the main thread or any other), or is answered at once from
// a scripted outcome. Counts the fetches that reached it.
#include <memory>
#include <mutex>
#include <optional>

#include "services/ConfigTransport.h"

class FakeConfigTransport : public ConfigTransport {
public:
    // A shared view of the fake that stays valid while the service owns it.
    struct Control {
        std::mutex mutex;
        std::optional<ConfigFetchOutcome> scripted;  // answers every fetch at once when set
        Done pending;
        int fetches = 0;
        std::chrono::milliseconds lastTimeout{0};
    };

    explicit FakeConfigTransport(std::shared_ptr<Control> control) : control_(std::move(control)) {}
    // A fetch still waiting ends as failed, like a dropped connection.
    ~FakeConfigTransport() override;

    void StartFetch(std::chrono::milliseconds timeout, Done done) override;

    // --- Test side (any thread) -------------------------------------------------------------
    // Answers the waiting fetch; false when none waits.
    static bool Answer(Control& control, ConfigFetchOutcome outcome);
    // An answer carrying {"<key>": value}.
    static ConfigFetchOutcome Ok(const std::string& key, const std::string& value);

private:
    std::shared_ptr<Control> control_;
};
