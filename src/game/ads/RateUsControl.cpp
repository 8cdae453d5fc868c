/*
 * A star press runs nearly everything at once: the main script's rate action, the swap from stars
 * to thank-you note, the stored rating and the analytics event. Only the closing waits, for one
 * second. OnEnable undoes the swap, so the screen starts with its stars again.
 */
#include "game/ads/RateUsControl.h"

#include "game/ads/FbAnalytics.h"
#include "game/level/LevelCompleteUI.h"
#include "game/level/MainScript.h"
#include "game/progress/DataStorage.h"

void RateUsControl::OnEnable() {
    if (ThankYouNote) ThankYouNote->SetActive(false);
    if (StarsObj) StarsObj->SetActive(true);
}

void RateUsControl::OnStarsClick(int) { RateUs(); }

void RateUsControl::RateUs() {
    if (MainScript* main = MainScript::Instance()) {
        main->RateUsButton();
        if (DataStorage::level_complete) main->levelCompleteScreen(0.f);
    }
    if (RateusB) RateusB->SetActive(false);
    Switch();
    Invoke([this] { TurnOff(); }, 1.f);
    DataStorage::Rating(1);
    // With c = 3 the event is "GP_Rate_3_Btn"; the pressed star's number plays no part.
    if (auto* fb = FbAnalytics::Instance()) fb->LogEvent("GP_Rate_" + std::to_string(c) + "_Btn");
}

void RateUsControl::Switch() {
    if (StarsObj) StarsObj->SetActive(false);
    if (ThankYouNote) ThankYouNote->SetActive(true);
}

void RateUsControl::TurnOff() {
    gameObject()->SetActive(false);
    LevelCompleteUI* panel = Object::FindObjectOfType<LevelCompleteUI>(true);
    // The static Instance is a fallback for when the search finds no panel.
    if (!panel) panel = LevelCompleteUI::Instance.get();
    if (panel) panel->OfferClose();
}
