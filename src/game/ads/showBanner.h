#pragma once
// Lets a panel's visibility drive the top banner: WhenEnable and WhenDisable
// run as the panel shows and hides, and the scene binds them to ShowBanner
// or HideBanner.
#include "engine/Engine.h"

class showBanner : public Component {
public:
    Event<> WhenEnable;
    Event<> WhenDisable;

    void OnEnable() override;
    void OnDisable() override;

    // The banner at the top centre, through the ad facade.
    void ShowBanner();
    void HideBanner();
};
