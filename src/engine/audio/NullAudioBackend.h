#pragma once
// A device that makes no sound but keeps time: a voice plays for its clip's length
// divided by its pitch in real seconds, loops forever, and holds still while
// paused. Tests and headless runs rely on it for is-playing.
#include <map>

#include "engine/audio/AudioBackend.h"

class NullAudioBackend : public AudioBackend {
public:
    std::string_view name() const override { return "null"; }
    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    VoiceState State(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void Advance(double realSeconds) override;

    // --- Inspection (tests) ----------------------------------------------------------------
    // Voices not yet stopped.
    size_t voiceCount() const { return voices_.size(); }
    // The voice started last (0 before any).
    VoiceId lastStarted() const { return next_; }
    // The parameters a voice was last given (default ones for unknown voices).
    VoiceParams Params(VoiceId voice) const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double position = 0.0;  // seconds into the clip
        bool paused = false;
    };
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 0;
};
