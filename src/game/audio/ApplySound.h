#pragma once
// Keeps its object's audio source at the stored music or sound volume every
// frame. A sound marked OnlyInGamePlay falls silent once the level is over or
// paused, so ambient loops of a course stop under the result and pause panels.
#include "engine/Engine.h"
#include "game/audio/soundEnum.h"

class ApplySound : public Component {
public:
    // --- Settings (scene data) ------------------------------------------------------------
    soundEnum SoundType = soundEnum::Music;
    bool OnlyInGamePlay = false;

    // --- Moments ------------------------------------------------------------------------
    void Update() override;
};
