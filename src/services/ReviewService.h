#pragma once
// The store's in-app review service. A review is two asynchronous calls: a
// request for a review flow (the store hands back the information it needs to
// show one, or an error) and the launch of that flow with the information
// (it ends without error once the store is done with it, or with an error).
// How the store presents the review is its own: the game learns neither
// whether a rating was left nor which. Answers run on the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// What a granted request hands back; only good for one launch.
struct ReviewInfo {
    uint64_t id = 0;
};

// The answer to a request: the information, or the reason there is none.
struct ReviewRequestAnswer {
    std::optional<ReviewInfo> info;
    std::string error;
    bool ok() const { return info.has_value(); }
};

// How a launched flow ended: empty error means it ended without error.
struct ReviewLaunchAnswer {
    std::string error;
    bool ok() const { return error.empty(); }
};

class IReviewService {
public:
    virtual ~IReviewService() = default;

    // Asks the store for a review flow; `answer` runs on the main thread on a coming frame.
    virtual void RequestReviewFlow(std::function<void(ReviewRequestAnswer)> answer) = 0;
    // Shows the flow `info` stands for; `done` runs on the main thread once it has ended.
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewLaunchAnswer)> done) = 0;
};
