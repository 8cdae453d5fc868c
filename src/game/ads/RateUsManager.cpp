#include "game/ads/RateUsManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/FbAnalytics.h"
#include "game/config/RemoteDataHandler.h"
#include "game/level/LevelCompleteUI.h"
#include "game/level/MainScript.h"
#include "services/GameServices.h"

void RateUsManager::Awake() {
    if (!Instance) Instance = this;
}

void RateUsManager::StarClicked(int index) { OnStarClick(index); }

void RateUsManager::OnStarClick(int index) {
    const int threshold = RemoteDataHandler::Instance ? RemoteDataHandler::Instance->m_JsonData.ShowRateUsOnStar : 0;
    if (index < threshold) {
        if (RateUsPanel) RateUsPanel->SetActive(false);
        PlayGame();
    } else {
        GoogleRatePanel();
        if (RateUsPanel) RateUsPanel->SetActive(false);
        Invoke([this] { PlayGame(); }, 1.f);
    }
    if (auto* fb = FbAnalytics::Instance()) fb->LogEvent("RateUsStarClick_" + std::to_string(index));
}

void RateUsManager::GoogleRatePanel() {
    RequestReview();
    // Only a facade that is already there; asking for it here would make one.
    if (auto* fb = Object::FindObjectOfType<FbAnalytics>(true)) fb->LogEvent("GoogleRatingShow");
}

void RateUsManager::RequestReview() {
    GameServices* services = GameServices::Instance();
    if (!services) return;
    _reviewManager = &services->review();
    Ref<RateUsManager> self = this;
    _reviewManager->RequestReviewFlow([self](ReviewRequestAnswer answer) {
        // Errors are silent: the game has moved on already.
        if (!answer.ok()) {
            Log::Info("Review request failed: " + answer.error);
            if (self) self->_reviewManager = nullptr;
            return;
        }
        GameServices* now = GameServices::Instance();
        if (!now) return;
        if (self) self->_playReviewInfo = answer.info;
        // The panel goes with the level's scene a second later, usually long
        // before the player is done with the store; the result is stored
        // whether or not the panel is still there.
        now->review().LaunchReviewFlow(*answer.info, [self](ReviewLaunchAnswer done) {
            if (self) {
                self->_playReviewInfo.reset();
                self->_reviewManager = nullptr;
            }
            if (!done.ok()) {
                Log::Info("Review flow failed: " + done.error);
                return;
            }
            PlayerPrefs::SetInt("IsRatingShown", 1);
        });
    });
}

void RateUsManager::PlayGame() {
    if (LevelCompleteUI* panel = LevelCompleteUI::Instance.get()) {
        panel->ButtonPress("Next");
        return;
    }
    // Without the complete panel the game still goes on.
    Log::Warning("PlayGame: no level-complete panel; going on to the next level");
    if (MainScript* main = MainScript::Instance()) main->NextLevelButton();
}
