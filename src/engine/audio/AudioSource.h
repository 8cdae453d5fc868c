#pragma once
// A component that plays clips: one main voice (Play/Stop/Pause, optionally
// looping) and any number of fire-and-forget one-shots on top. Sound runs in real
// time: a game paused at time scale 0 keeps its music and effects going; a source
// holds still only when it is paused itself.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Component.h"

class AudioClip;
class AudioMixerGroup;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    // --- Clip and settings -------------------------------------------------------------
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the main voice; the same clip again changes nothing, so
    // code may set the clip every frame without cutting the sound.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    // Clamped to [0, 1]; applies at once to what is playing, one-shots included.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // Playback speed (clamped to [-3, 3]; the sign is ignored). Applies at once.
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // Plays the clip each time the source becomes active and enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    // Kept for scenes that set it; every sound is heard flat (2D), whatever the value.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend) { spatialBlend_ = blend; }
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
    // Routes the source through a mixer group (empty: straight to the listener).
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

    // --- Playback -------------------------------------------------------------------------
    // Starts the clip from its beginning (restarting it if it plays or is paused).
    // A disabled or inactive source only warns.
    void Play();
    // Ends the main voice and every one-shot.
    void Stop();
    // Holds the main voice and the one-shots where they are; isPlaying reads false.
    void Pause();
    // Resumes what Pause held.
    void UnPause();
    // Plays `clip` once on top of whatever plays, at volume × `volumeScale`; it
    // ignores the source's clip and loop. An empty clip does nothing.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.f);
    // True while the main voice or a one-shot sounds (paused voices do not count).
    bool isPlaying() const;
    // Seconds into the main voice's clip (0 when it does not play).
    float time() const;

    // --- Moments ----------------------------------------------------------------------------
    void OnEnable() override;
    // A source that stops being active and enabled falls silent.
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };
    // Volume the device should play at: mute, mixer groups and listener applied.
    float EffectiveVolume() const;
    // Pushes volume and pitch to every live voice.
    void PushParams();
    // Forgets voices the device finished.
    void DropFinished();
    // The system went away first (shutdown): forget every voice.
    void Detach();
    AudioBackend* Backend() const;
    void Register();

    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> group_;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    float spatialBlend_ = 0.f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool paused_ = false;
    bool registered_ = false;
    VoiceId main_ = 0;
    std::vector<OneShot> oneShots_;
};
