/*
 * Connects sources, the sound backend and the engine's frame. BeginFrame moves voice time forward,
 * then EndFrame has each registered source drop its ended voices and push its current volume to
 * the rest. Sources add and remove themselves, and the list does not own them, so a source must
 * leave before it is destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

AudioSystem* AudioSystem::instance_ = nullptr;

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (instance_) Log::Warning("A second audio system was created; it replaces the first as current");
    instance_ = this;
    engine_ = Engine::Instance();
    if (engine_) engine_->AddSystem(this);
}

AudioSystem::~AudioSystem() {
    // Sources outliving the system (an engine torn down after it) must not reach
    // for a device that is gone.
    for (AudioSource* s : sources_) s->Detach();
    sources_.clear();
    // The stored engine pointer is used only if that engine is still the current one, as it may
    // have been destroyed earlier.
    if (engine_ && Engine::Instance() == engine_) engine_->RemoveSystem(this);
    // A newer system that took over stays current.
    if (instance_ == this) instance_ = nullptr;
}

std::unique_ptr<AudioBackend> AudioSystem::CreateBackend(bool headless) {
    if (headless) return std::make_unique<NullAudioBackend>();
    std::string problem;
    if (auto sdl = SdlAudioBackend::Open(problem)) return sdl;
    Log::Warning("Audio: no sound device (" + problem + "); the game plays silently");
    return std::make_unique<NullAudioBackend>();
}

void AudioSystem::SetListenerVolume(float volume) { listenerVolume_ = std::clamp(volume, 0.f, 1.f); }

// Unscaled time keeps voices moving at time scale 0.
void AudioSystem::BeginFrame() { backend_->Advance(Time::unscaledDeltaTime()); }

void AudioSystem::EndFrame() {
    for (size_t i = 0; i < sources_.size(); ++i) {
        sources_[i]->DropFinished();
        sources_[i]->PushParams();
    }
}

void AudioSystem::AddSource(AudioSource* source) {
    // Adding a source twice has no effect.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::RemoveSource(AudioSource* source) { std::erase(sources_, source); }
