/*
 * Mixes playing clips on top of SDL_mixer's own output. Game-side calls only read or edit the
 * `voices_` map, while the audio thread enters through PostMix, which has MixInto sum the voices
 * into a scratch buffer and then folds that into the device's samples. One mutex guards the map,
 * so a game call may wait for a block to finish mixing. A voice that runs out is only marked done
 * there; Advance must be called regularly to drop it and its clip.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

SdlAudioBackend::SdlAudioBackend(int rate, int channels, Uint16 format)
    : rate_(rate), channels_(channels), format_(format) {}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = SDL_GetError();
        return nullptr;
    }
    // A short buffer keeps effects in step with the picture (about 23 ms at 44.1 kHz).
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        problem = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may settle on something other than what was asked, so mixing uses the actual
    // values; PostMix converts to just these two formats.
    Mix_QuerySpec(&rate, &format, &channels);
    if ((format != AUDIO_S16SYS && format != AUDIO_F32SYS) || channels < 1 || rate < 1) {
        problem = "the device offers an unusual sample format";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto backend = std::make_unique<SdlAudioBackend>(rate, channels, format);
    // Only Open sets this, so a backend built directly through the constructor leaves SDL alone
    // when destroyed.
    backend->opened_ = true;
    // The hook keeps a raw pointer, so the destructor has to unhook it before the object goes
    // away.
    Mix_SetPostMix(&SdlAudioBackend::PostMix, backend.get());
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("Audio: " + std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels (driver " +
              (driver ? driver : "?") + ")");
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!opened_) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// --- Voices ------------------------------------------------------------------------

VoiceId SdlAudioBackend::Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    // Id 0 means nothing was started; real ids begin at 1. An empty clip is refused because mixing
    // reads at least one frame and wraps by the clip's length.
    if (!clip || clip->samples() == 0) return 0;
    std::lock_guard lock(mutex_);
    const VoiceId id = ++next_;
    voices_[id] = Voice{std::move(clip), params, 0.0, false, false};
    return id;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    std::shared_ptr<const AudioClip> release;  // freed outside the lock
    // Locals are destroyed in reverse order, so the mutex is unlocked before `release` lets go,
    // and freeing a large clip doesn't hold up the audio thread.
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) {
        release = std::move(it->second.clip);
        voices_.erase(it);
    }
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void SdlAudioBackend::SetParams(VoiceId voice, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

VoiceState SdlAudioBackend::State(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    // A voice that played out reads as stopped at once, even before Advance removes it.
    if (it == voices_.end() || it->second.done) return VoiceState::Stopped;
    return it->second.paused ? VoiceState::Paused : VoiceState::Playing;
}

float SdlAudioBackend::Position(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.done) return 0.f;
    // Dividing by the clip's own rate gives seconds: frame 22050 of a 44100 Hz clip is 0.5.
    return static_cast<float>(it->second.frame / it->second.clip->frequency());
}

void SdlAudioBackend::Advance(double) {
    std::vector<std::shared_ptr<const AudioClip>> release;
    std::lock_guard lock(mutex_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.done) {
            release.push_back(std::move(it->second.clip));
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

// --- Mixing (audio thread) ---------------------------------------------------------------

void SdlAudioBackend::MixInto(float* out, int frames) {
    std::lock_guard lock(mutex_);
    for (auto& [id, v] : voices_) {
        if (v.paused || v.done) continue;
        const AudioClip& clip = *v.clip;
        const float* data = clip.data().data();
        const int clipFrames = clip.samples();
        const int clipChannels = clip.channels();
        // Clip frames advanced per device frame: a 22050 Hz clip on a 44100 Hz device steps 0.5 at
        // pitch 1. A negative pitch plays forwards at the same speed.
        const double step = static_cast<double>(clip.frequency()) / rate_ * std::fabs(v.params.pitch);
        const float gain = v.params.volume;
        for (int f = 0; f < frames; ++f) {
            const int i0 = static_cast<int>(v.frame);
            const float t = static_cast<float>(v.frame - i0);
            int i1 = i0 + 1;
            // At the last frame a loop blends into its first frame, while a one-shot repeats the
            // last instead of reading beyond the data.
            if (i1 >= clipFrames) i1 = v.params.loop ? 0 : i0;
            for (int c = 0; c < channels_; ++c) {
                // Mono clips feed every speaker; extra clip channels beyond the device's are dropped.
                const int src = clipChannels == 1 ? 0 : std::min(c, clipChannels - 1);
                const float a = data[i0 * clipChannels + src];
                const float b = data[i1 * clipChannels + src];
                out[f * channels_ + c] += (a + (b - a) * t) * gain;
            }
            v.frame += step;
            if (v.frame >= clipFrames) {
                if (!v.params.loop) {
                    v.done = true;
                    break;
                }
                // Keeping the remainder keeps the loop in time: 1000.5 in a 1000-frame clip
                // becomes 0.5. It also covers a step longer than the clip.
                v.frame = std::fmod(v.frame, static_cast<double>(clipFrames));
            }
        }
    }
}

void SdlAudioBackend::PostMix(void* self, Uint8* stream, int len) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    const int bytesPerSample = b->format_ == AUDIO_F32SYS ? 4 : 2;
    // `len` is in bytes: 4096 bytes of 16-bit stereo hold 1024 frames.
    const int frames = len / (bytesPerSample * b->channels_);
    // MixInto adds to its buffer, so it has to start at silence.
    b->scratch_.assign(static_cast<size_t>(frames) * b->channels_, 0.f);
    b->MixInto(b->scratch_.data(), frames);
    const size_t n = b->scratch_.size();
    if (b->format_ == AUDIO_F32SYS) {
        auto* dst = reinterpret_cast<float*>(stream);
        for (size_t i = 0; i < n; ++i) dst[i] = std::clamp(dst[i] + b->scratch_[i], -1.f, 1.f);
    } else {
        auto* dst = reinterpret_cast<Sint16*>(stream);
        for (size_t i = 0; i < n; ++i) {
            // Clamping before the conversion flattens loud sums instead of letting them wrap round
            // to the opposite sign.
            const float s = std::clamp(dst[i] / 32768.f + b->scratch_[i], -1.f, 1.f);
            dst[i] = static_cast<Sint16>(std::lround(s * 32767.f));
        }
    }
}
