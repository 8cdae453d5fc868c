#pragma once
// A test world with the null sound device, and short clips to play on it.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "support/TestWorld.h"

// A clip of `seconds` at a low rate (the null device only counts time).
inline std::shared_ptr<AudioClip> TestTone(float seconds, const char* name = "tone", int rate = 100) {
    return AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(seconds * rate + 0.5f), 0.25f), 1, rate);
}

struct AudioWorld {
    TestWorld world;  // 0.02 s frames
    AudioSystem audio{std::make_unique<NullAudioBackend>()};

    NullAudioBackend& null() { return static_cast<NullAudioBackend&>(audio.backend()); }
    // A source on a fresh object that does not play by itself.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip = nullptr) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetClip(std::move(clip));
        return s;
    }
    // Frames until the source falls silent, at most `max`.
    int FramesUntilSilent(AudioSource* s, int max = 1000) {
        int n = 0;
        while (s->isPlaying() && n < max) {
            world.Tick();
            ++n;
        }
        return n;
    }
};
