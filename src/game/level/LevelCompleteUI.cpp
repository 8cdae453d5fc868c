/*
 * Runs the level-complete panel from the reward offer to the next scene. OpenCompleteButtons marks
 * the offer as done and starts NextLevelAfterAd, which handles banner and interstitial and hands
 * over to RateUsLogic; from there ButtonPress and LoadMM reach MainScript's exits. The flag
 * doubleRewardProcess, kept on MainScript, releases the sequence's first wait, and isVideoOpen
 * replaces the interstitial with the loading covers alone. Singletons are looked up again after
 * waits, since they may be gone by then.
 */
#include "game/level/LevelCompleteUI.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdsManagerWrapper.h"
#include "game/ads/RateUsManager.h"
#include "game/ads/SetPanelPositions_WTR_MidRect.h"
#include "game/audio/SoundManager.h"
#include "game/config/RemoteDataHandler.h"
#include "game/decor/CopyActive.h"
#include "game/level/MainScript.h"
#include "game/progress/DataStorage.h"

namespace {

void SetActive(GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

const JsonGameData* Config() { return RemoteDataHandler::Instance ? &RemoteDataHandler::Instance->m_JsonData : nullptr; }

bool ShowMidRect() { return Config() && Config()->ShowMidRect; }

AdsManagerWrapper* Ads() { return AdsManagerWrapper::Instance.get(); }

void StopCoinCounter() {
    if (SoundManager* sm = SoundManager::Instance()) sm->StopCoinCounter();
}

}  // namespace

// --- Moments ---------------------------------------------------------------------------------------

void LevelCompleteUI::Awake() {
    if (!Instance) Instance = this;
    SetActive(CompleteScreen, true);
    SetActive(Buttons, false);
    SetActive(RateUsScreen, false);
    SetActive(OfferScreen, false);
    // With the setting off or no configuration loaded, the offer keeps the state it has in the
    // scene.
    if (Config() && Config()->doubleRewardOnComplete) SetActive(DoubleReward, true);
}

void LevelCompleteUI::OnEnable() {
    if (ShowMidRect()) {
        SetPanelPositions_WTR_MidRect::MoveTo(InnerPanel.get(), Panel_Position_Left.get());
        StartCoroutine(RectBannerSequence());
    } else {
        SetPanelPositions_WTR_MidRect::MoveTo(InnerPanel.get(), Panel_Position_Middle.get());
    }
    // Cleared on each opening so that NextLevelAfterAd waits until the reward step sets it again.
    if (MainScript* main = MainScript::Instance()) main->CanvasObj.doubleRewardProcess = false;
    isVideoOpen = false;
}

Task LevelCompleteUI::RectBannerSequence() {
    if (AdsManagerWrapper* ads = Ads()) ads->HideBanner();
    // Real time, so the banner still comes when the time scale is 0.
    co_await WaitForSecondsRealtime(1.f);
    if (AdsManagerWrapper* ads = Ads()) ads->ShowRectBanner(AdViewPosition::BottomLeft);
}

// --- The double-reward step ---------------------------------------------------------------------------

void LevelCompleteUI::OpenDoubleReward() {
    SetActive(CompleteScreen, true);
    Invoke([this] { OpenCompleteButtons(); }, 1.f);
}

void LevelCompleteUI::DoubleNoThanks() { OpenCompleteButtons(); }

void LevelCompleteUI::RewardedProcessComplete() {
    if (MainScript* main = MainScript::Instance()) main->CanvasObj.doubleRewardProcess = true;
}

void LevelCompleteUI::SetIsVideoOpen() { isVideoOpen = true; }

void LevelCompleteUI::ShowUnlockOfferAndAds() { SetActive(OfferScreen, true); }

void LevelCompleteUI::WaitAndActive(float sec, GameObject* obj, bool action) {
    if (obj) StartCoroutine(WaitAndActiveSequence(sec, obj, action));
}

Task LevelCompleteUI::WaitAndActiveSequence(float sec, Ref<GameObject> obj, bool action) {
    if (sec > 0.f) co_await WaitForSeconds(sec);
    // The Ref reads as null if the object was destroyed during the wait.
    if (GameObject* go = obj.get()) go->SetActive(action);
}

void LevelCompleteUI::OpenCompleteButtons() {
    SetActive(CompleteScreen, true);
    SetActive(DoubleReward, false);
    // Must be set before the sequence starts, which otherwise stays in its first wait.
    if (MainScript* main = MainScript::Instance()) main->CanvasObj.doubleRewardProcess = true;
    // "No thanks" pressed twice, or pressed while a granted reward's delayed
    // call is pending, must not run the sequence (and press Next) twice.
    if (sequenceStarted_) return;
    sequenceStarted_ = true;
    StartCoroutine(NextLevelAfterAd());
}

// --- The after-level sequence -----------------------------------------------------------------------------

Task LevelCompleteUI::NextLevelAfterAd() {
    // A scene without a MainScript ends the wait too, so the sequence can't hang on a missing
    // flag.
    co_await WaitUntil([] {
        MainScript* main = MainScript::Instance();
        return !main || main->CanvasObj.doubleRewardProcess;
    });
    if (ShowMidRect()) {
        if (AdsManagerWrapper* ads = Ads()) ads->HideRectBanner();
        co_await WaitForSecondsRealtime(1.f);
    }
    // Fetched after the waits; the lambda holding this raw pointer runs only before the next
    // co_await.
    MainScript* main = MainScript::Instance();
    auto showLoadingCovers = [main] {
        if (!main) return;
        SetActive(main->CanvasObj.LoadingScreen, true);
        SetActive(main->CanvasObj.LoadingScreenBlack, true);
    };
    // A rewarded video already opened means covers but no interstitial; with no video and no
    // interstitial ready, the covers stay down.
    if (isVideoOpen) {
        showLoadingCovers();
    } else if (AdsManagerWrapper* ads = Ads(); ads && ads->IsInterstitialAvailable()) {
        showLoadingCovers();
        ads->ShowInterstitial();
    }
    StopCoinCounter();
    co_await WaitForSeconds(0.5f);
    RateUsLogic();
}

void LevelCompleteUI::RateUsLogic() {
    const int slot = DataStorage::current_level;
    // Slot 4 can open the panel, slot 5 goes straight on. When the panel opens, the sequence stops
    // here and leaving is up to the panel.
    const bool offered = PlayerPrefs::GetInt("IsRatingShown") != 1 && slot % 2 == 0 && Config() &&
                         Config()->ShowRateUs == 1;
    RateUsManager* rate = RateUsManager::Instance.get();
    if (offered && rate && rate->RateUsPanel) {
        rate->RateUsPanel->SetActive(true);
        return;
    }
    // A scene without the rate panel must still move on.
    if (offered) Log::Warning("RateUsLogic: no rate panel in this scene; going on to the next level");
    // PlayGame takes over when a rate manager exists; ButtonPress is the way on without one.
    if (rate)
        rate->PlayGame();
    else
        ButtonPress("Next");
}

// --- Exits ---------------------------------------------------------------------------------------------------

void LevelCompleteUI::CopyActiveCleanUp() {
    if (auto* copy = GetComponent<CopyActive>(); copy && copy->target) Destroy(copy->target.get());
}

void LevelCompleteUI::ButtonPress(const std::string& ButtonName) {
    // Stored before routing, because ShowOffer and OfferClose later choose the exit from it.
    PressedButton = ButtonName;
    MainScript* main = MainScript::Instance();
    if (ButtonName == "Next") {
        StartCoroutine(LoadMM(1.f));
    } else if (ButtonName == "ReStart") {
        CopyActiveCleanUp();
        if (main) main->RestartButton(0);
    } else if (ButtonName == "Home") {
        CopyActiveCleanUp();
        if (main) main->HomeButton(0);
    } else {
        Log::Warning("ButtonPress: no exit named '" + ButtonName + "'");
    }
}

Task LevelCompleteUI::LoadMM(float loadingStayTime) {
    co_await WaitForSecondsRealtime(loadingStayTime);
    // Cleaned up only after the wait, so the copy's target stays until just before the exit.
    CopyActiveCleanUp();
    if (MainScript* main = MainScript::Instance()) main->NextLevelButton();
}

void LevelCompleteUI::ShowOffer() {
    SetActive(CompleteScreen, false);
    const int slot = DataStorage::current_level;
    // Odd slots from 7 up qualify while the rating is 0; slot 5 and slot 8 do not.
    if (DataStorage::Rating() == 0 && slot > 5 && slot % 2 == 1) {
        SetActive(RateUsScreen, true);
        return;
    }
    if (PressedButton == "Next") OfferClose();
}

void LevelCompleteUI::OfferClose() {
    SetActive(OfferScreen, false);
    SetActive(RateUsScreen, false);
    MainScript* main = MainScript::Instance();
    if (!main) return;
    // Goes to the exit at once, without LoadMM's wait; with no button pressed yet, the panels just
    // close.
    if (PressedButton == "Next") {
        CopyActiveCleanUp();
        main->NextLevelButton();
    } else if (PressedButton == "ReStart") {
        CopyActiveCleanUp();
        main->RestartButton(0);
    } else if (PressedButton == "Home") {
        CopyActiveCleanUp();
        main->HomeButton(0);
    }
}
