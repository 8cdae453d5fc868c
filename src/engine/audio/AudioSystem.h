#pragma once
// The audio system: owns the sound device, keeps the clock of every voice and
// pushes volume changes (mixer parameters, listener volume) to the playing voices
// once a frame. One is current at a time, like the Engine; sources find it
// through Instance().
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/time/Engine.h"

class AudioSource;

class AudioSystem : public EngineSystem {
public:
    // Takes the device and joins the current engine's frame (if an engine exists).
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The current audio system; nullptr when none exists.
    static AudioSystem* Instance() { return instance_; }

    // --- Devices -------------------------------------------------------------------
    // The null device when `headless`; otherwise the SDL_mixer device, falling back to
    // the null device with one log line when no sound device opens.
    static std::unique_ptr<AudioBackend> CreateBackend(bool headless);
    AudioBackend& backend() { return *backend_; }

    // --- Listener ------------------------------------------------------------------------
    // Master volume in [0, 1] over everything (the listener's volume).
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);

    // --- The frame -------------------------------------------------------------------------
    // Advances the voices by the real delta of the frame.
    void BeginFrame() override;
    // Pushes the volumes of the frame to every voice and forgets finished one-shots.
    void EndFrame() override;

private:
    friend class AudioSource;
    void AddSource(AudioSource* source);
    void RemoveSource(AudioSource* source);

    static AudioSystem* instance_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    float listenerVolume_ = 1.f;
    Engine* engine_ = nullptr;
};
