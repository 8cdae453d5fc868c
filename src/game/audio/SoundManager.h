#pragma once
// The game's music and its fixed set of sound effects. One manager lives from the
// first scene to the end of the run: it plays the menu music everywhere except in
// the gameplay scene, where the gameplay music plays at two thirds of the music
// volume (full volume while paused), keeps the music silent while a jingle plays
// on its second source, and offers one operation per game sound. Jingles follow
// the music volume, effects the sound volume.
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"

class SoundManager : public Component {
public:
    // --- Access ------------------------------------------------------------------------
    static inline Ref<SoundManager> instance;
    // The live manager; when none is remembered, the first one among the loaded
    // objects. nullptr when the run has none (callers stay silent then).
    static SoundManager* Instance();

    // --- Sources (scene data) -----------------------------------------------------------
    // The music: the audio source on the manager's own object, looping.
    Ref<AudioSource> MusicSource;
    // Jingles: level complete, level failed, coin counter.
    Ref<AudioSource> Sound2Source;
    // Button clicks.
    Ref<AudioSource> SoundSource;
    Ref<AudioSource> destroySource;
    Ref<AudioSource> carRevSource;
    Ref<AudioSource> crowdApplauseSource;
    Ref<AudioSource> checkPointSource;
    Ref<AudioSource> jumpSource;
    Ref<AudioSource> waterSplashSource;
    Ref<AudioSource> Dance;

    // --- Clips (scene data; the one-shot clips may be absent) -----------------------------
    std::shared_ptr<AudioClip> Music;
    std::shared_ptr<AudioClip> GamePlayMusic;
    std::shared_ptr<AudioClip> LevelCompleteClip;
    std::shared_ptr<AudioClip> LevelFailClip;
    std::shared_ptr<AudioClip> coinsClip;
    std::shared_ptr<AudioClip> ButtonClip;
    std::shared_ptr<AudioClip> destroyClip;
    std::shared_ptr<AudioClip> carRevClip;
    std::shared_ptr<AudioClip> checkPointTriggerClip;
    std::shared_ptr<AudioClip> checkPointVoice;
    // One is picked at random per jump.
    std::vector<std::shared_ptr<AudioClip>> jumpClips;

    // --- Settings panel (optional; the panel's sliders register themselves) ---------------
    Ref<Slider> music_slider;
    Ref<Slider> sound_slider;

    // --- Moments ------------------------------------------------------------------------
    // The first manager survives scene loads; a later scene's own manager is destroyed.
    void Awake() override;
    // Picks the music of the scene, applies its volume and restarts it once no jingle plays.
    void Update() override;

    // --- One-shot effects ------------------------------------------------------------------
    void ButtonPress();
    void DestroySound();
    void carRevPress();
    // A random jump clip, unless a jump sound still plays (no overlap).
    void PlayJumpSound();
    void PlayWaterSplash();
    // The chime now and the checkpoint voice one second of game time later.
    void PlayCheckPointSound();
    void CPVoice();
    // The end-of-level dance tune after `t` seconds of game time.
    void PlayDance(float t);
    void PlayLevelComplete();

    // --- Jingles (the music pauses while they play) -----------------------------------------
    // Level-complete jingle once, and the crowd applause.
    void CrowdPlay();
    void PlayLevelFailed();
    // Loops until StopCoinCounter.
    void PlayCoinCounter();
    // Stops the coin counter only; another jingle keeps playing.
    void StopCoinCounter();

    // --- Volumes ------------------------------------------------------------------------
    // Music at the stored music volume (on) or silent (off).
    void MusicHandling(bool on);
    // Brings `source` to the stored sound volume, so effects pick up a change at their next play.
    void UpdateSourceVolume(AudioSource* source);
};
