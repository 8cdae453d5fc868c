#pragma once
// Makes room for the rectangle banner on a mid-screen panel. With the
// configuration's ShowMidRect the panel moves to the left marker and, 2 s of
// real time after it shows, the top banner gives way to the rectangle banner
// at the bottom left; otherwise the panel sits at the middle marker. Hiding
// the panel hides the rectangle banner, even before it came up.
#include "engine/Engine.h"

class SetPanelPositions_WTR_MidRect : public Component {
public:
    Ref<GameObject> InnerPanel;
    Ref<Transform> Panel_Position_Left;
    Ref<Transform> Panel_Position_Middle;

    void OnEnable() override;
    void OnDisable() override;

    // Puts `panel` where `marker` is (UI markers are laid out first, so a
    // panel shown in its first frame still lands on the right spot).
    static void MoveTo(GameObject* panel, Transform* marker);

private:
    Task RectBannerSequence();
};
