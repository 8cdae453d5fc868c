#pragma once
// The engine sound of a car: up to three looping voices (idle, low, high) whose
// volume and pitch follow the engine speed.
#include <array>

// How many voices make the engine sound; the values are the ones scenes and game code use.
enum class VehicleAudioType : int {
    OneSource = 0,    // the high voice alone
    TwoSource = 1,    // low and high
    ThreeSource = 2,  // idle, low and high
    Off = 3,          // silent
};

struct EngineVoice {
    float volume = 0.f;
    float pitch = 1.f;
};

enum EngineVoiceIndex { kIdleVoice = 0, kLowVoice = 1, kHighVoice = 2 };

// Volume (0–1, before the car's audio volume) and pitch of the idle, low and high
// voices for an engine at `rpmFraction` of its range (0 idle, 1 the rev limit)
// with the throttle open by `throttle` (0–1).
std::array<EngineVoice, 3> EngineSoundMix(VehicleAudioType type, float rpmFraction, float throttle);
