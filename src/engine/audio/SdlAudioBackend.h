#pragma once
// The real sound device. SDL_mixer opens the device and runs the audio thread;
// our voices are mixed in its post-mix hook rather than in its fixed-rate chunks,
// so a voice's pitch can glide every frame (the car's engine note follows its
// revs) and is-playing and play position are exact.
#include <SDL.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default device (44.1 kHz stereo); nullptr and `problem` set when
    // none opens (no sound server, no driver).
    static std::unique_ptr<SdlAudioBackend> Open(std::string& problem);
    ~SdlAudioBackend() override;

    std::string_view name() const override { return "sdl"; }
    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    VoiceState State(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    // The audio thread keeps the time; here finished voices are let go of.
    void Advance(double realSeconds) override;

    // --- Device facts -------------------------------------------------------------
    int deviceRate() const { return rate_; }
    int deviceChannels() const { return channels_; }

    // Mixes every voice into `out` (interleaved floats, `frames` frames of the device's
    // channels), adding to what is there. Runs on the audio thread; public so the
    // mixing can be checked without a device.
    void MixInto(float* out, int frames);

    SdlAudioBackend(int rate, int channels, Uint16 format);

private:
    static void PostMix(void* self, Uint8* stream, int len);

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double frame = 0.0;  // read position in the clip's sample frames
        bool paused = false;
        bool done = false;
    };

    int rate_;
    int channels_;
    Uint16 format_;
    bool opened_ = false;
    mutable std::mutex mutex_;  // voices_ is shared with the audio thread
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 0;
    std::vector<float> scratch_;  // audio thread only
};
