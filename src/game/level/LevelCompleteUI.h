#pragma once
// The level-complete panel's controller: the after-level sequence. The panel
// opens with the optional double-reward offer; once that step is over
// (declined, or granted and shown), the sequence takes the rectangle banner
// down, puts up the loading covers around an interstitial, and then either
// opens the rate panel (every other level, until the player has rated) or
// presses Next by itself. It also routes the panel's Next, Restart and Home
// buttons and the rate screen's close to the gameplay scene's exits.
#include <string>

#include "engine/Engine.h"

class LevelCompleteUI : public Component {
public:
    // The panel controller, registered at creation when none is registered or
    // the registered one no longer exists.
    static inline Ref<LevelCompleteUI> Instance;

    // --- Scene data ------------------------------------------------------------------------------
    Ref<GameObject> CompleteScreen;
    Ref<GameObject> RateUsScreen;
    Ref<GameObject> OfferScreen;
    Ref<GameObject> DoubleReward;  // the double-reward offer
    Ref<GameObject> Buttons;
    Ref<GameObject> InnerPanel;
    // Where InnerPanel goes: left of the rectangle banner, or the middle.
    Ref<Transform> Panel_Position_Left;
    Ref<Transform> Panel_Position_Middle;

    // --- State -----------------------------------------------------------------------------------
    bool isVideoOpen = false;  // a rewarded video was opened from the panel
    // The last exit pressed: "Next", "ReStart" or "Home".
    std::string PressedButton;

    // --- Moments ---------------------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;

    // --- Entry points (the panel's buttons, animations and rewarded video) -------------------------
    // After a granted double reward: the panel, then the sequence 1 s of game time later.
    void OpenDoubleReward();
    // Ends the double-reward step and starts the after-level sequence (once per visit).
    void OpenCompleteButtons();
    // The offer's "No thanks".
    void DoubleNoThanks();
    void RewardedProcessComplete();
    void SetIsVideoOpen();
    void ShowUnlockOfferAndAds();
    // Sets `obj` active or inactive after `sec` seconds of game time.
    void WaitAndActive(float sec, GameObject* obj, bool action);
    // The rate panel every other level until rated, else on to the next level.
    void RateUsLogic();
    void ShowOffer();
    void OfferClose();
    // "Next", "ReStart" or "Home".
    void ButtonPress(const std::string& ButtonName);
    // Waits `loadingStayTime` seconds of real time, then Next.
    Task LoadMM(float loadingStayTime);
    // The after-level sequence.
    Task NextLevelAfterAd();

private:
    // Destroys the target of the panel's CopyActive (what the panel brought along).
    void CopyActiveCleanUp();
    Task RectBannerSequence();
    Task WaitAndActiveSequence(float sec, Ref<GameObject> obj, bool action);
    bool sequenceStarted_ = false;
};
