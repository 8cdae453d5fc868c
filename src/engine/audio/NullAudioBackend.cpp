/*
 * Simulates playback by advancing a position for each voice in a map. A voice exists there until
 * it is stopped or reaches its end without looping, so a missing id reads as Stopped and calls on
 * it change nothing. Time moves only through Advance.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

VoiceId NullAudioBackend::Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    // Refusing empty clips also keeps a zero length away from the fmod in Advance.
    if (!clip || clip->samples() == 0) return 0;
    // Incrementing first makes the first id 1, leaving 0 free to mean no voice.
    const VoiceId id = ++next_;
    voices_[id] = Voice{std::move(clip), params, 0.0, false};
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void NullAudioBackend::SetParams(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

VoiceState NullAudioBackend::State(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return VoiceState::Stopped;
    return it->second.paused ? VoiceState::Paused : VoiceState::Playing;
}

float NullAudioBackend::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.f : static_cast<float>(it->second.position);
}

VoiceParams NullAudioBackend::Params(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? VoiceParams{} : it->second.params;
}

void NullAudioBackend::Advance(double realSeconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.paused) {
            const double length = v.clip->length();
            // At pitch 2 a 1 s clip ends after 0.5 s; at pitch 0 it stays in place.
            v.position += realSeconds * std::fabs(v.params.pitch);
            // The small slack absorbs the sum of many float deltas: a 1 s clip
            // stepped in 50 frames of 0.02 s ends on the 50th frame, not the 51st.
            if (v.position + 1e-6 >= length) {
                if (!v.params.loop) {
                    it = voices_.erase(it);
                    continue;
                }
                // Keeps the overshoot so loops do not drift: 1.2 s into a 1 s clip becomes 0.2 s.
                v.position = std::fmod(v.position, length);
                // A position let through by the slack, just below the length, is unchanged by fmod
                // and has to wrap by hand.
                if (v.position + 1e-6 >= length) v.position = 0.0;
            }
        }
        ++it;
    }
}
