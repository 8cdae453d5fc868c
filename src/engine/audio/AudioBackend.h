#pragma once
// The sound device behind the audio system. Sources talk to it in voices: one
// voice is one clip playing once or looping. Two implementations: the SDL_mixer
// device and the null device that only keeps time (tests, headless runs).
#include <cstdint>
#include <memory>
#include <string_view>

class AudioClip;

using VoiceId = uint64_t;  // 0 is never a voice

enum class VoiceState { Stopped, Playing, Paused };

// What a voice sounds like right now; sources push it whenever it changes.
struct VoiceParams {
    float volume = 1.f;  // linear, after mute, mixer groups and the listener volume
    float pitch = 1.f;   // playback speed; 2 = twice as fast and an octave up
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // --- Identity ------------------------------------------------------------------
    // "sdl" or "null" (shown in the start-up log).
    virtual std::string_view name() const = 0;

    // --- Voices ------------------------------------------------------------------------
    // Starts `clip` from its beginning; returns 0 when nothing could start.
    virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) = 0;
    // Ends a voice for good (unknown ids are ignored).
    virtual void Stop(VoiceId voice) = 0;
    // Holds or releases a voice where it is.
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
    // Stopped once a non-looping voice has reached its end.
    virtual VoiceState State(VoiceId voice) const = 0;
    // Seconds into the clip.
    virtual float Position(VoiceId voice) const = 0;

    // --- Clock ---------------------------------------------------------------------------
    // Called once a frame with the real (unscaled) seconds that passed: sound runs on
    // while the game is paused at time scale 0.
    virtual void Advance(double realSeconds) = 0;
};
