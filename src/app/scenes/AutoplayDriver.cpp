/*
 * Plays the part of the player's finger by polling once per Update. It first hands the autopilot
 * its driving line, then looks through the panels in a fixed priority and deals with the first
 * active one, returning before the rest. PressWhenDue holds the timing, using watched_,
 * shownSince_ and pressed_ to follow a single showing of a single panel.
 */
#include "app/scenes/AutoplayDriver.h"

#include "engine/ui/Button.h"
#include "game/level/MainScript.h"

void AutoplayDriver::Update() {
    MainScript* main = MainScript::Instance();
    if (!main) return;
    if (!lineGiven_ && main->SpeedAllowed && autopilot) {
        // Set before the lookup, so a level without a usable line logs its warning once and not
        // every frame.
        lineGiven_ = true;
        const std::string id = main->PlayedLevelID();
        auto it = lines.find(id);
        if (it == lines.end() || it->second.size() < 2)
            Log::Warning("Autoplay: level " + (id.empty() ? std::string("(none)") : id) + " has no driving line");
        else
            autopilot->SetLine(it->second);
    }

    // One panel at a time, the one on top first.
    const OfferPanel* offers[] = {&canvas.respawnOffer, &canvas.healthOffer, &canvas.timeOffer};
    for (const OfferPanel* offer : offers)
        if (offer->root && offer->root->activeInHierarchy()) {
            // A missing button still ends the Update here, so panels lower in the order wait until
            // this one closes.
            PressWhenDue(offer->root.get(), acceptOffers ? offer->watch.get() : offer->decline.get(), reactionSeconds);
            return;
        }
    const UIObj& ui = main->CanvasObj;
    if (ui.RateUsScreen && ui.RateUsScreen->activeInHierarchy()) {
        PressWhenDue(ui.RateUsScreen.get(), canvas.rateLater.get(), reactionSeconds);
        return;
    }
    if (ui.DoubleReward && ui.DoubleReward->activeInHierarchy()) {
        PressWhenDue(ui.DoubleReward.get(),
                     acceptOffers ? canvas.doubleRewardWatch.get() : canvas.doubleRewardSkip.get(), reactionSeconds);
        return;
    }
    const std::pair<GameObject*, Button*> ends[] = {
        {ui.LevelCompleteScreen.get(), canvas.completeNext.get()},
        {ui.StuntModeComplete.get(), canvas.stuntModeCompleteHome.get()},
        {ui.AllLevelComplete.get(), canvas.allLevelCompleteHome.get()},
    };
    for (auto [panel, next] : ends)
        if (panel && panel->activeInHierarchy()) {
            PressWhenDue(panel, next, completeWaitSeconds);
            return;
        }
    // With no panel up, forgetting the last one makes its next appearance a new showing with a
    // full wait.
    watched_.reset();
}

void AutoplayDriver::PressWhenDue(GameObject* panel, Button* b, float wait) {
    const float now = Time::realtimeSinceStartup();
    // The first sighting only starts the clock. With a wait of 1 and a panel first seen at 10.0,
    // the press comes on the first Update at 11.0 or later.
    if (watched_.get() != panel) {
        watched_ = panel;
        shownSince_ = now;
        pressed_ = false;
        return;
    }
    // One answer per showing: a panel still up after the press is busy with it
    // (a video playing, a sequence running).
    if (pressed_ || !b || now - shownSince_ < wait || !b->isActiveAndEnabled() || !b->IsInteractable()) return;
    Log::Info("Autoplay: " + b->gameObject()->name() + " on " + panel->name());
    b->Press();
    pressed_ = true;
}
