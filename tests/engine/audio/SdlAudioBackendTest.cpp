#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "support/TestWorld.h"

// The device's mixing, run by hand on a backend that opened no device.
TEST(AudioSdlDevice, ResamplesLoopsAndEndsVoices) {
    SdlAudioBackend mixer(100, 2, AUDIO_F32SYS);
    // A ramp 0, 0.1, ... 0.9 at 50 Hz: each device frame advances half a clip frame.
    std::vector<float> ramp;
    for (int i = 0; i < 10; ++i) ramp.push_back(i / 10.f);
    auto clip = AudioClip::FromSamples("ramp", ramp, 1, 50);
    const VoiceId v = mixer.Start(clip, VoiceParams{0.5f, 1.f, false});
    std::vector<float> out(8, 0.f);
    mixer.MixInto(out.data(), 4);
    const float expected[] = {0.f, 0.025f, 0.05f, 0.075f};
    for (int f = 0; f < 4; ++f) {
        EXPECT_NEAR(out[f * 2], expected[f], 1e-5f) << "frame " << f;
        EXPECT_EQ(out[f * 2], out[f * 2 + 1]) << "mono reaches both speakers";
    }
    EXPECT_NEAR(mixer.Position(v), 0.04f, 1e-5f);

    // Pitch 2 walks the clip at the device rate; the voice ends at the clip's end.
    mixer.SetParams(v, VoiceParams{1.f, 2.f, false});
    std::vector<float> rest(40, 0.f);
    mixer.MixInto(rest.data(), 20);
    EXPECT_NEAR(rest[0], 0.2f, 1e-5f);
    EXPECT_NEAR(rest[14], 0.9f, 1e-5f);
    EXPECT_EQ(rest[16], 0.f) << "nothing after the end";
    EXPECT_EQ(mixer.State(v), VoiceState::Stopped);
    mixer.Advance(0.0);

    // A loop wraps around; a paused voice adds nothing and keeps its place.
    const VoiceId loop = mixer.Start(clip, VoiceParams{1.f, 2.f, true});
    std::vector<float> wrap(24, 0.f);
    mixer.MixInto(wrap.data(), 12);
    EXPECT_NEAR(wrap[20], 0.0f, 1e-5f);
    EXPECT_NEAR(wrap[22], 0.1f, 1e-5f);
    EXPECT_EQ(mixer.State(loop), VoiceState::Playing);
    mixer.SetPaused(loop, true);
    std::vector<float> quiet(8, 0.f);
    mixer.MixInto(quiet.data(), 4);
    EXPECT_EQ(quiet, std::vector<float>(8, 0.f));
    EXPECT_EQ(mixer.State(loop), VoiceState::Paused);
    mixer.Stop(loop);
    EXPECT_EQ(mixer.State(loop), VoiceState::Stopped);
}

TEST(AudioSdlDevice, OpensTheDummyDeviceOrFallsBackWithOneLine) {
    // CI runs with SDL's dummy audio driver, which opens without hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TestWorld w;
    auto backend = AudioSystem::CreateBackend(false);
    ASSERT_TRUE(backend);
    if (backend->name() == "sdl") {
        EXPECT_TRUE(w.log().Contains("Audio: "));
        const VoiceId v = backend->Start(AudioClip::FromSamples("t", std::vector<float>(44100, 0.f), 1, 44100), {});
        EXPECT_EQ(backend->State(v), VoiceState::Playing);
        backend->Stop(v);
        EXPECT_EQ(backend->State(v), VoiceState::Stopped);
    } else {
        EXPECT_EQ(w.log().Lines().size(), 1u);
        EXPECT_TRUE(w.log().Contains("Audio: no sound device ("));
    }
    EXPECT_EQ(AudioSystem::CreateBackend(true)->name(), "null");
}
