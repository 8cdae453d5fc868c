/*
 * Runs a two-step review flow: a request hands out an id, and a launch spends that id to open the
 * dialog and report how it ended. Answers go through the dispatcher given at construction.
 */
#include "services/DialogReviewService.h"

#include "services/ReviewDialog.h"

DialogReviewService::~DialogReviewService() {
    *alive_ = false;
    // Runs after alive_ is cleared, so a callback fired by this teardown returns without
    // reporting. The Engine check covers destruction after the engine has gone.
    if (ReviewDialog* d = dialog_.get(); d && Engine::Instance()) Object::Destroy(d->gameObject());
}

// Without a dispatcher `fn` runs at once, so an answer can arrive before the requesting call
// returns.
void DialogReviewService::Post(std::function<void()> fn) {
    if (dispatch_)
        dispatch_(std::move(fn));
    else
        fn();
}

void DialogReviewService::RequestReviewFlow(std::function<void(ReviewRequestAnswer)> answer) {
    ReviewRequestAnswer a;
    a.info = ReviewInfo{nextId_++};
    unused_.insert(a.info->id);
    Post([answer = std::move(answer), a] { answer(a); });
}

void DialogReviewService::LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewLaunchAnswer)> done) {
    auto fail = [this, &done](std::string why) {
        Log::Warning("Review flow not shown: " + why);
        Post([done = std::move(done), why] { done(ReviewLaunchAnswer{why}); });
    };
    // The id is spent before the other checks, so a launch refused because a dialog is already up
    // needs a new request.
    if (!unused_.erase(info.id)) return fail("the review information is unknown or was used already");
    if (dialog_) return fail("a review dialog is already on screen");
    if (!Engine::Instance()) return fail("no game is running to show the dialog");

    // The callback holds a weak flag and its own copy of the dispatcher instead of `this`, since
    // the dialog may end after the service is destroyed.
    std::weak_ptr<bool> alive = alive_;
    MainThreadDispatch dispatch = dispatch_;
    dialog_ = ReviewDialog::Create([alive, dispatch, done = std::move(done)](bool answered) mutable {
        if (alive.expired() || !*alive.lock()) return;
        ReviewLaunchAnswer a;
        if (!answered) a.error = "the review dialog closed without an answer";
        if (dispatch)
            dispatch([done = std::move(done), a] { done(a); });
        else
            done(a);
    });
}
