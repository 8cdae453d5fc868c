/*
 * Turns engine speed and throttle into a volume and pitch for each voice, keeping no state: voices
 * fade across one another as the speed rises, and those the type leaves out stay at zero volume.
 */
#include "engine/vehicle/VehicleAudio.h"

#include "engine/core/Math.h"

std::array<EngineVoice, 3> EngineSoundMix(VehicleAudioType type, float rpmFraction, float throttle) {
    const float f = Mathf::Clamp01(rpmFraction);
    // An engine under load sounds fuller than one coasting at the same speed.
    const float load = 0.55f + 0.45f * Mathf::Clamp01(throttle);
    const float pitch = 0.7f + 0.9f * f;
    std::array<EngineVoice, 3> v{};
    switch (type) {
        case VehicleAudioType::ThreeSource:
            v[kIdleVoice] = {1.f - Mathf::SmoothStep(0.f, 1.f, f / 0.35f), 0.9f + 0.5f * f};
            // At f = 0.35 the idle voice has just faded out, the low one is at its peak and the
            // high one is at about 0.03 of load, so the voices overlap without a gap.
            v[kLowVoice] = {Mathf::Clamp01(1.f - std::fabs(f - 0.35f) / 0.35f) * load, pitch};
            v[kHighVoice] = {Mathf::SmoothStep(0.f, 1.f, (f - 0.3f) / 0.5f) * load, pitch};
            break;
        case VehicleAudioType::TwoSource:
            v[kLowVoice] = {(1.f - Mathf::SmoothStep(0.f, 1.f, (f - 0.4f) / 0.4f)) * load, pitch};
            v[kHighVoice] = {Mathf::SmoothStep(0.f, 1.f, (f - 0.3f) / 0.5f) * load, pitch};
            break;
        case VehicleAudioType::OneSource:
            v[kHighVoice] = {load, 0.5f + 1.2f * f};
            break;
        case VehicleAudioType::Off:
            break;
    }
    return v;
}
