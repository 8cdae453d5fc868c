#pragma once
// The ears of the scene. One listener should be active at a time: enabling a
// second warns (the scene keeps whichever it turns off). The listener's static
// volume scales everything the game plays.
#include "engine/scene/Component.h"

class AudioListener : public Component {
public:
    // --- Global ------------------------------------------------------------------
    // Master volume in [0, 1] (1 when no audio system exists).
    static float volume();
    static void SetVolume(float volume);
    // Listeners active and enabled right now.
    static int activeCount();

    // --- Moments -----------------------------------------------------------------
    void OnEnable() override;
    void OnDisable() override;
};
