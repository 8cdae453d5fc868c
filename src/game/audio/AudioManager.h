#pragma once
// Keeps a single audio listener of a scene active: the first of its list.
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"

class AudioManager : public Component {
public:
    // --- Settings (scene data) ------------------------------------------------------------
    std::vector<Ref<AudioListener>> audioListeners;

    // --- Moments ------------------------------------------------------------------------
    // Turns off every listener but the first.
    void Start() override;
    // Reports each listener's state, so a scene that turns a second one on shows in the log.
    void Update() override;
};
