#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "support/TestWorld.h"

namespace {
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 100) {
    return AudioClip::FromSamples("tone", std::vector<float>(static_cast<size_t>(seconds * rate), 0.25f), 1, rate);
}

struct AudioWorld {
    TestWorld world;
    AudioSystem audio{std::make_unique<NullAudioBackend>()};
    NullAudioBackend& null() { return static_cast<NullAudioBackend&>(audio.backend()); }
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip = nullptr) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetClip(std::move(clip));
        return s;
    }
    // Frames until the source falls silent (bounded); returns the frames counted.
    int FramesUntilSilent(AudioSource* s, int max = 1000) {
        int n = 0;
        while (s->isPlaying() && n < max) {
            world.Tick();
            ++n;
        }
        return n;
    }
};
}  // namespace

TEST(AudioSource, PlaysForClipLengthDividedByPitchInRealTime) {
    struct Case {
        float length, pitch, timeScale;
        int frames;  // of 0.02 s
    } cases[] = {{1.f, 1.f, 1.f, 50}, {1.f, 2.f, 1.f, 25}, {1.f, 0.5f, 1.f, 100}, {1.f, 1.f, 0.f, 50},
                 {0.5f, 1.f, 3.f, 25}};
    for (const Case& c : cases) {
        AudioWorld w;
        Time::SetTimeScale(c.timeScale);
        AudioSource* s = w.MakeSource(Tone(c.length));
        s->SetPitch(c.pitch);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        EXPECT_EQ(w.FramesUntilSilent(s), c.frames) << "length " << c.length << " pitch " << c.pitch << " scale "
                                                    << c.timeScale;
    }
}
