#pragma once
// Plays its object's own audio source at the stored sound volume: when enabled
// (if asked to) and on PlaySound, which the level countdown also calls.
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"

class PlayAttachedAudioSource : public Component {
public:
    // --- Settings (scene data) ------------------------------------------------------------
    bool playOnEnable = false;
    bool isLoopingSource = false;
    // The object's own source, taken at creation.
    Ref<AudioSource> m_AudioSource;

    // --- Playback ------------------------------------------------------------------------
    // Plays from the start at the current sound volume.
    void PlaySound();
    void StopSound();

    // --- Moments ------------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
};
