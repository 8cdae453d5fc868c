/*
 * Hands a fetch's completion handler between StartFetch, Answer and the destructor through the
 * shared Control. Whichever of them moves `pending` out does so under the mutex and calls it only
 * after releasing it, so a handler that reaches back into the same Control does not deadlock.
 */
#include "services/FakeConfigTransport.h"

FakeConfigTransport::~FakeConfigTransport() {
    Done left;
    {
        std::lock_guard lock(control_->mutex);
        left = std::move(control_->pending);
        // A moved-from std::function is left in an unspecified state, so this assignment is what
        // shows a later Answer that nothing waits.
        control_->pending = nullptr;
    }
    if (left) left(ConfigFetchOutcome{ConfigFetchOutcome::Kind::Failed, {}, {}, "stopped"});
}

void FakeConfigTransport::StartFetch(std::chrono::milliseconds timeout, Done done) {
    std::optional<ConfigFetchOutcome> now;
    {
        std::lock_guard lock(control_->mutex);
        ++control_->fetches;
        control_->lastTimeout = timeout;
        if (control_->scripted)
            now = control_->scripted;
        else
            control_->pending = std::move(done);
    }
    if (now) done(*now);
}

bool FakeConfigTransport::Answer(Control& control, ConfigFetchOutcome outcome) {
    Done done;
    {
        std::lock_guard lock(control.mutex);
        done = std::move(control.pending);
        control.pending = nullptr;
    }
    if (!done) return false;
    done(std::move(outcome));
    return true;
}

ConfigFetchOutcome FakeConfigTransport::Ok(const std::string& key, const std::string& value) {
    ConfigFetchOutcome o;
    o.kind = ConfigFetchOutcome::Kind::Ok;
    o.values[key] = value;
    return o;
}
