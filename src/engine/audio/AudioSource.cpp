/*
 * Drives backend voices for one component: a main voice and a list of one-shots, each known only
 * by its id, with 0 meaning no main voice. Settings are stored here and pushed to live voices at
 * once, and a registered source is also refreshed by AudioSystem every frame, which picks up mixer
 * and listener changes. The backend is looked up through the current system on each use, so calls
 * do nothing audible when no system exists.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

AudioSource::~AudioSource() {
    // Detach clears registered_, so a source that outlives its system does not try to leave a list
    // it is no longer in.
    if (AudioSystem* s = AudioSystem::Instance(); s && registered_) s->RemoveSource(this);
}

AudioBackend* AudioSource::Backend() const {
    AudioSystem* s = AudioSystem::Instance();
    return s ? &s->backend() : nullptr;
}

void AudioSource::Register() {
    // Sources enabled before the audio system existed join it when they first play,
    // so mixer and listener changes still reach them every frame.
    if (registered_) return;
    if (AudioSystem* s = AudioSystem::Instance()) {
        s->AddSource(this);
        registered_ = true;
    }
}

// --- Settings -----------------------------------------------------------------------

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Only the main voice ends; one-shots play on, and the new clip waits for Play.
    if (main_) {
        if (AudioBackend* b = Backend()) b->Stop(main_);
        main_ = 0;
    }
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    PushParams();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(pitch, -3.f, 3.f);
    PushParams();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    PushParams();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushParams();
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
    group_ = std::move(group);
    PushParams();
}

// The factors multiply: volume 0.5, group gain 0.5 and listener 0.8 give 0.2. A group above 0 dB
// can push the result past 1.
float AudioSource::EffectiveVolume() const {
    if (mute_) return 0.f;
    float v = volume_;
    if (group_) v *= group_->EffectiveVolume();
    if (AudioSystem* s = AudioSystem::Instance()) v *= s->listenerVolume();
    return v;
}

void AudioSource::PushParams() {
    AudioBackend* b = Backend();
    if (!b) return;
    const float v = EffectiveVolume();
    if (main_) b->SetParams(main_, VoiceParams{v, pitch_, loop_});
    // One-shots keep their own scale so it can be reapplied to each new volume, and their loop
    // flag stays false whatever the source's setting.
    for (const OneShot& o : oneShots_) b->SetParams(o.voice, VoiceParams{v * o.volumeScale, pitch_, false});
}

void AudioSource::DropFinished() {
    AudioBackend* b = Backend();
    if (!b) return;
    // Paused voices are not Stopped, so they keep their ids and can be resumed.
    if (main_ && b->State(main_) == VoiceState::Stopped) main_ = 0;
    std::erase_if(oneShots_, [b](const OneShot& o) { return b->State(o.voice) == VoiceState::Stopped; });
}

// Leaves the backend alone and only clears local state, since the system calls this while it is
// being destroyed.
void AudioSource::Detach() {
    main_ = 0;
    oneShots_.clear();
    registered_ = false;
}

// --- Playback -----------------------------------------------------------------------

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source ('" + gameObject()->name() + "')");
        return;
    }
    AudioBackend* b = Backend();
    if (!b || !clip_) return;
    Register();
    // The old voice must be stopped before its id is overwritten, or nothing here could reach it
    // again.
    if (main_) b->Stop(main_);
    main_ = b->Start(clip_, VoiceParams{EffectiveVolume(), pitch_, loop_});
    // Play means "sound now": whatever Pause held sounds again too.
    if (paused_) UnPause();
}

void AudioSource::Stop() {
    if (AudioBackend* b = Backend()) {
        if (main_) b->Stop(main_);
        for (const OneShot& o : oneShots_) b->Stop(o.voice);
    }
    // Ids are forgotten even without a backend, so none can be used later against another device.
    main_ = 0;
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    AudioBackend* b = Backend();
    if (!b) return;
    paused_ = true;
    if (main_) b->SetPaused(main_, true);
    for (const OneShot& o : oneShots_) b->SetPaused(o.voice, true);
}

void AudioSource::UnPause() {
    AudioBackend* b = Backend();
    if (!b) return;
    paused_ = false;
    if (main_) b->SetPaused(main_, false);
    for (const OneShot& o : oneShots_) b->SetPaused(o.voice, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source ('" + gameObject()->name() + "')");
        return;
    }
    AudioBackend* b = Backend();
    if (!b) return;
    Register();
    // Negative scales become silence; there is no upper limit, so a scale above 1 amplifies.
    volumeScale = std::max(0.f, volumeScale);
    // An id of 0 means no voice was started, and such a one-shot is not recorded.
    if (VoiceId v = b->Start(std::move(clip), VoiceParams{EffectiveVolume() * volumeScale, pitch_, false}))
        oneShots_.push_back(OneShot{v, volumeScale});
}

bool AudioSource::isPlaying() const {
    AudioBackend* b = Backend();
    if (!b) return false;
    if (main_ && b->State(main_) == VoiceState::Playing) return true;
    for (const OneShot& o : oneShots_)
        if (b->State(o.voice) == VoiceState::Playing) return true;
    return false;
}

float AudioSource::time() const {
    AudioBackend* b = Backend();
    return b && main_ ? b->Position(main_) : 0.f;
}

// --- Moments ---------------------------------------------------------------------------

void AudioSource::OnEnable() {
    Register();
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    // Leaving the list ends the per-frame refresh; OnEnable registers the source again.
    if (AudioSystem* s = AudioSystem::Instance(); s && registered_) s->RemoveSource(this);
    registered_ = false;
}

void AudioSource::OnDestroy() { Stop(); }
