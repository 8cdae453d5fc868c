#pragma once
// A review service for tests: each request and each launch ends as the test
// scripted it (granted, refused with an error, or held until the test
// releases it), and always on a coming frame through the main-thread queue,
// so callers meet the same asynchrony as with the real store.
#include <deque>
#include <functional>
#include <string>

#include "services/MainThreadDispatch.h"
#include "services/ReviewService.h"

class ScriptedReviewService : public IReviewService {
public:
    enum class Outcome { Succeed, Fail, Hold };

    explicit ScriptedReviewService(MainThreadDispatch dispatch) : dispatch_(std::move(dispatch)) {}

    void RequestReviewFlow(std::function<void(ReviewRequestAnswer)> answer) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewLaunchAnswer)> done) override;

    // --- Test side -------------------------------------------------------------------------
    // How the following requests and launches end (Succeed until told otherwise).
    Outcome requestOutcome = Outcome::Succeed;
    Outcome launchOutcome = Outcome::Succeed;
    std::string requestError = "Review request refused (scripted)";
    std::string launchError = "Review flow failed (scripted)";

    int requests() const { return requests_; }
    int launches() const { return launches_; }
    // The information of the last granted request (0 when none).
    uint64_t lastInfoId() const { return nextId_ - 1; }
    // Ends the oldest held request or launch as `ok` says; false when none is held.
    bool ReleaseRequest(bool ok);
    bool ReleaseLaunch(bool ok);
    int heldRequests() const { return static_cast<int>(heldRequests_.size()); }
    int heldLaunches() const { return static_cast<int>(heldLaunches_.size()); }

private:
    void AnswerRequest(std::function<void(ReviewRequestAnswer)> answer, bool ok);
    void AnswerLaunch(std::function<void(ReviewLaunchAnswer)> done, bool ok);

    MainThreadDispatch dispatch_;
    int requests_ = 0;
    int launches_ = 0;
    uint64_t nextId_ = 1;
    std::deque<std::function<void(ReviewRequestAnswer)>> heldRequests_;
    std::deque<std::function<void(ReviewLaunchAnswer)>> heldLaunches_;
};
