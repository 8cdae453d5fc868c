#pragma once
// The star panel of the level-complete screen. A choice at or above the
// configured threshold starts the store's in-app review flow; any choice then
// moves the game on to the next level. Once a review flow has ended without
// error the panel is not offered again ("IsRatingShown" = 1).
#include <optional>

#include "engine/Engine.h"
#include "services/ReviewService.h"

class RateUsManager : public Component {
public:
    // Set at creation when none is set (or the set one no longer exists).
    static inline Ref<RateUsManager> Instance;

    // --- Scene data ------------------------------------------------------------------------------
    Ref<GameObject> RateUsPanel;

    // --- During a review ----------------------------------------------------------------------------
    // The store's review service and the flow it granted, while a review runs.
    IReviewService* _reviewManager = nullptr;
    std::optional<ReviewInfo> _playReviewInfo;

    void Awake() override;

    // --- Entry points -------------------------------------------------------------------------------
    // The star buttons.
    void StarClicked(int index);
    void OnStarClick(int index);
    // Starts the review flow.
    void GoogleRatePanel();
    // On to the next level, through the complete panel's Next.
    void PlayGame();

private:
    void RequestReview();
};
