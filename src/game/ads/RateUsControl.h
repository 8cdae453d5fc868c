#pragma once
// The rate screen of the level-complete panel: any star opens the game's
// store page (even one star), thanks the player and closes the screen a
// second later, handing back to the complete panel's exit. The player is not
// asked again ("Rate_Us" = 1).
#include <vector>

#include "engine/Engine.h"

class RateUsControl : public Component {
public:
    // --- Scene data ------------------------------------------------------------------------------
    Ref<GameObject> StarsObj;
    Ref<GameObject> ThankYouNote;
    Ref<GameObject> RateusB;
    // The number sent in the analytics event.
    int c = 0;
    std::vector<Ref<GameObject>> Stars;

    void OnEnable() override;

    // --- Entry points -------------------------------------------------------------------------------
    // The star buttons; `count` is not used.
    void OnStarsClick(int count);
    void RateUs();
    void Switch();
    void TurnOff();
};
