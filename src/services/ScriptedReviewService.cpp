/*
 * Plays the store's part for tests by counting each request and launch, then answering it or
 * parking its callback. The outcome is read when the call arrives; a parked callback waits, oldest
 * first, until a Release call picks success or failure. Both routes end in AnswerRequest or
 * AnswerLaunch, which pass the callback to dispatch_.
 */
#include "services/ScriptedReviewService.h"

void ScriptedReviewService::RequestReviewFlow(std::function<void(ReviewRequestAnswer)> answer) {
    ++requests_;
    if (requestOutcome == Outcome::Hold) {
        heldRequests_.push_back(std::move(answer));
        return;
    }
    AnswerRequest(std::move(answer), requestOutcome == Outcome::Succeed);
}

void ScriptedReviewService::LaunchReviewFlow(const ReviewInfo&, std::function<void(ReviewLaunchAnswer)> done) {
    ++launches_;
    if (launchOutcome == Outcome::Hold) {
        heldLaunches_.push_back(std::move(done));
        return;
    }
    AnswerLaunch(std::move(done), launchOutcome == Outcome::Succeed);
}

bool ScriptedReviewService::ReleaseRequest(bool ok) {
    if (heldRequests_.empty()) return false;
    auto answer = std::move(heldRequests_.front());
    heldRequests_.pop_front();
    AnswerRequest(std::move(answer), ok);
    return true;
}

bool ScriptedReviewService::ReleaseLaunch(bool ok) {
    if (heldLaunches_.empty()) return false;
    auto done = std::move(heldLaunches_.front());
    heldLaunches_.pop_front();
    AnswerLaunch(std::move(done), ok);
    return true;
}

void ScriptedReviewService::AnswerRequest(std::function<void(ReviewRequestAnswer)> answer, bool ok) {
    ReviewRequestAnswer a;
    // Only grants use up an id: the first gets 1, and a refusal leaves nextId_, and so lastInfoId,
    // unchanged.
    if (ok)
        a.info = ReviewInfo{nextId_++};
    else
        a.error = requestError;
    // The closure owns a copy of the answer, so changing requestError afterwards doesn't alter it.
    dispatch_([answer = std::move(answer), a] { answer(a); });
}

void ScriptedReviewService::AnswerLaunch(std::function<void(ReviewLaunchAnswer)> done, bool ok) {
    ReviewLaunchAnswer a;
    if (!ok) a.error = launchError;
    dispatch_([done = std::move(done), a] { done(a); });
}
