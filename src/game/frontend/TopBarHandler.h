#pragma once
// The persistent bar drawn above the banner advertisement and the full-screen
// black cover put up around advertisements and result screens. Every instance
// is kept across scene loads; the first one created stays the Instance.
#include "engine/Engine.h"

class TopBarHandler : public Component {
public:
    // The first bar created (empty until one exists).
    static inline Ref<TopBarHandler> Instance;

    // --- Scene data ---------------------------------------------------------------------------
    Ref<GameObject> ParentObject;  // the bar above the banner
    Ref<GameObject> BlackPanel;    // the full-screen black cover

    void Awake() override;

    // Shows or hides the bar (the ad facade follows the banner with it).
    void ToggleBar(bool toggle);
    // Shows or hides the black cover.
    void ToggleBlackPanel(bool toggle);

    // The black cover of the registered bar, when there is one; callers in
    // scenes without a bar simply get no cover.
    static void BlackCover(bool toggle);
};
