#pragma once
// The desktop review service: a request is granted on the next frame, and a
// launch shows the in-game review dialog and ends when the player answers it.
// Errors, as a store gives them: launching with information that was never
// handed out or has been used already, launching while a dialog is on
// screen, and a dialog that goes away without an answer.
#include <set>

#include "engine/Engine.h"
#include "services/MainThreadDispatch.h"
#include "services/ReviewDialog.h"
#include "services/ReviewService.h"

class DialogReviewService : public IReviewService {
public:
    explicit DialogReviewService(MainThreadDispatch dispatch) : dispatch_(std::move(dispatch)) {}
    // Takes the dialog down (its flow's answer is dropped).
    ~DialogReviewService() override;

    void RequestReviewFlow(std::function<void(ReviewRequestAnswer)> answer) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewLaunchAnswer)> done) override;

    // The dialog on screen, or nullptr.
    ReviewDialog* dialog() const { return dialog_.get(); }

private:
    void Post(std::function<void()> fn);

    MainThreadDispatch dispatch_;
    uint64_t nextId_ = 1;
    std::set<uint64_t> unused_;
    Ref<ReviewDialog> dialog_;
    // Cleared when the service goes away, so a late dialog end finds nobody to tell.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
