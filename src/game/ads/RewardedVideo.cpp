/*
 * Carries a rewarded video from the press to the reward. The press checks availability and starts
 * a coroutine, which checks again, raises the cover, sets the open handler and then asks for the
 * video. The facade's two callbacks end in the scene's events.
 */
#include "game/ads/RewardedVideo.h"

#include "game/ads/AdsManagerWrapper.h"
#include "game/audio/SoundManager.h"
#include "game/frontend/TopBarHandler.h"

namespace {
void StopCoinCounter() {
    if (SoundManager* sm = SoundManager::Instance()) sm->StopCoinCounter();
}
}  // namespace

void RewardedVideo::showRewardedVideo() {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    if (ads && ads->IsRewardedVideoAvailable()) {
        Log::Info("Show Video Press");
        // A press on a hidden panel's button shows nothing.
        if (gameObject()->activeInHierarchy()) StartCoroutine(ShowSequence());
    } else if (NoVideo) {
        NoVideo->SetActive(true);
    }
    StopCoinCounter();
}

Task RewardedVideo::ShowSequence() {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    if (ads && ads->IsRewardedVideoAvailable()) {
        if (RewardedF) RewardedF->SetActive(true);
        TopBarHandler::BlackCover(true);
        StopCoinCounter();
        // Both callbacks test this Ref, so one that arrives after the component is destroyed does
        // nothing.
        Ref<RewardedVideo> self = this;
        // Set before the show call, so the opening cannot be reported while no handler is in
        // place.
        ads->RewardOpenHandle = [self] {
            if (self) self->RewardVideoOpen();
        };
        ads->ShowRewardedVideo([self] {
            if (self) self->GiveReward();
        });
        co_await WaitForSecondsRealtime(0.4f);
    }
    TopBarHandler::BlackCover(false);
}

void RewardedVideo::RewardVideoOpen() { WhenRewardVideoOpen.Invoke(); }

void RewardedVideo::GiveReward() {
    // A reward that arrives within the 0.4 s wait would otherwise run its listeners under the
    // cover.
    TopBarHandler::BlackCover(false);
    AfterRewardVideo.Invoke();
}
