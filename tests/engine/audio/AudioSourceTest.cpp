/*
 * Plays short clips on a null device that only counts time, so durations can be checked as exact
 * numbers of 0.02 s frames. A typical test builds an AudioWorld, makes a source, plays it and
 * ticks the world. It then reads either the source's own state or the voice parameters that
 * reached the device. The last two tests build the world and the audio system by hand, because the
 * order in which source and system come and go is what they check.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/time/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioTestSupport.h"

// The expected count is length / |pitch| / 0.02. For example 1 s at pitch 0.5 lasts 2 s, or 100
// frames, and pitch -2 takes as long as pitch 2, 25 frames.
TEST(AudioSource, PlaysForClipLengthDividedByPitchInRealTime) {
    struct Case {
        float length, pitch, timeScale;
        int frames;  // of 0.02 s
    } cases[] = {{1.f, 1.f, 1.f, 50}, {1.f, 2.f, 1.f, 25}, {1.f, 0.5f, 1.f, 100}, {1.f, -2.f, 1.f, 25},
                 // Sound runs on real time: a paused game (scale 0) or slow motion changes nothing.
                 {1.f, 1.f, 0.f, 50}, {0.5f, 1.f, 0.25f, 25}};
    for (const Case& c : cases) {
        AudioWorld w;
        Time::SetTimeScale(c.timeScale);
        AudioSource* s = w.MakeSource(TestTone(c.length));
        s->SetPitch(c.pitch);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        EXPECT_EQ(w.FramesUntilSilent(s), c.frames)
            << "length " << c.length << " pitch " << c.pitch << " scale " << c.timeScale;
    }
}

TEST(AudioSource, LoopRunsUntilStoppedAndWrapsItsTime) {
    AudioWorld w;
    AudioSource* s = w.MakeSource(TestTone(0.5f));
    s->SetLoop(true);
    s->Play();
    w.world.Frames(60);  // 1.2 s
    EXPECT_TRUE(s->isPlaying());
    // 1.2 s is two full passes of the 0.5 s clip plus 0.2 s of the third.
    EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
    // Turning the loop off lets the current pass run out.
    s->SetLoop(false);
    // The third pass has 0.3 s left, which is 15 frames.
    EXPECT_EQ(w.FramesUntilSilent(s), 15);

    s->SetLoop(true);
    s->Play();
    w.world.Frames(3);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
    // Stop has to give the voice back to the device, not just silence it.
    EXPECT_EQ(w.null().voiceCount(), 0u);
}

TEST(AudioSource, PlayRestartsFromTheBeginning) {
    AudioWorld w;
    AudioSource* s = w.MakeSource(TestTone(1.f));
    s->Play();
    w.world.Frames(40);
    // 0.8 s have played by now. A Play that merely carried on would leave 10 frames, not the 50
    // expected below.
    s->Play();
    EXPECT_EQ(s->time(), 0.f);
    EXPECT_EQ(w.FramesUntilSilent(s), 50);
    EXPECT_EQ(w.null().voiceCount(), 0u) << "the restarted voice must not linger";
}

TEST(AudioSource, OneShotsLayerOverTheClipAndCountAsPlaying) {
    AudioWorld w;
    auto music = TestTone(2.f, "music");
    AudioSource* s = w.MakeSource(music);
    s->SetVolume(0.5f);
    s->PlayOneShot(TestTone(0.2f, "click"), 0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clip(), music) << "a one-shot leaves the source's clip alone";
    EXPECT_EQ(s->time(), 0.f) << "no main voice was started";
    // The source's volume 0.5 times the one-shot's own scale 0.5.
    EXPECT_FLOAT_EQ(w.null().Params(w.null().lastStarted()).volume, 0.25f);
    EXPECT_EQ(w.FramesUntilSilent(s), 10);

    // Overlapping one-shots: silent only when the longest ends.
    s->PlayOneShot(TestTone(0.2f));
    s->PlayOneShot(TestTone(0.4f));
    EXPECT_EQ(w.null().voiceCount(), 2u);
    // The 0.4 s clip takes 20 frames; the 0.2 s one ending halfway must not make the source report
    // silence.
    EXPECT_EQ(w.FramesUntilSilent(s), 20);

    // Stop ends one-shots too; an empty clip does nothing.
    s->PlayOneShot(TestTone(1.f));
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(w.null().voiceCount(), 0u);
}

TEST(AudioSource, PauseHoldsWhileRealTimeRunsOnAtTimeScaleZero) {
    AudioWorld w;
    Time::SetTimeScale(0.f);
    AudioSource* held = w.MakeSource(TestTone(1.f));
    AudioSource* free = w.MakeSource(TestTone(1.f));
    held->Play();
    held->PlayOneShot(TestTone(1.f));
    free->Play();
    w.world.Frames(10);
    held->Pause();
    // The one-shot has to pause along with the clip, since a running one-shot alone makes a source
    // count as playing.
    EXPECT_FALSE(held->isPlaying());
    // 2 s, twice the length of the clips, so the source that was not paused is sure to have
    // finished.
    w.world.Frames(100);
    EXPECT_FALSE(held->isPlaying());
    EXPECT_FALSE(free->isPlaying()) << "an unpaused source finishes even with the game paused";
    EXPECT_NEAR(held->time(), 0.2f, 1e-4f);
    held->UnPause();
    EXPECT_TRUE(held->isPlaying());
    // 0.2 s of the 1 s clip had played before the pause, so 0.8 s, or 40 frames, remain.
    EXPECT_EQ(w.FramesUntilSilent(held), 40) << "resumes with the rest of the clip, one-shot included";
}

TEST(AudioSource, ClipChangeStopsButTheSameClipDoesNot) {
    AudioWorld w;
    auto a = TestTone(1.f, "a");
    AudioSource* s = w.MakeSource(a);
    s->Play();
    w.world.Frames(5);
    // Assigning the clip already in place must not interrupt it: the position stays at 5 frames,
    // or 0.1 s.
    s->SetClip(a);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
    s->SetClip(TestTone(1.f, "b"));
    EXPECT_FALSE(s->isPlaying());
    s->SetClip(nullptr);
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "no clip, no sound";
}

TEST(AudioSource, EnableSwitchAndActivationGovernPlayback) {
    AudioWorld w;
    // playOnAwake starts the clip whenever the source becomes active and enabled.
    GameObject* go = GameObject::Create("Jukebox");
    AudioSource* auto_ = nullptr;
    {
        // Nothing in this block calls Play. The clip assigned inside the build scope has to start
        // by itself once the scope has closed.
        BuildScope build;
        auto_ = go->AddComponent<AudioSource>();
        auto_->SetClip(TestTone(1.f));
    }
    EXPECT_TRUE(auto_->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(auto_->isPlaying()) << "an inactive object falls silent";
    go->SetActive(true);
    EXPECT_TRUE(auto_->isPlaying());

    AudioSource* s = w.MakeSource(TestTone(1.f));
    s->SetEnabled(false);
    s->Play();
    s->PlayOneShot(TestTone(1.f));
    EXPECT_FALSE(s->isPlaying());
    // The message names the game object, here the "Speaker" that MakeSource creates.
    EXPECT_TRUE(w.world.log().Contains("Can not play a disabled audio source ('Speaker')"));
    s->SetEnabled(true);
    s->Play();
    Object::Destroy(s->gameObject());
    // The frame lets the destruction take effect before the voices are counted. The jukebox
    // restarted its 1 s clip only moments ago, so its voice is still running.
    w.world.Tick();
    EXPECT_EQ(w.null().voiceCount(), 1u) << "only the jukebox still sounds";
}

TEST(AudioSource, VolumeReachesTheDeviceThroughMuteGroupsAndListener) {
    AudioWorld w;
    auto mixer = AudioMixer::Create("Engine");
    auto group = mixer->AddGroup("Engine");
    mixer->ExposeVolume("engineVol", group);
    AudioSource* s = w.MakeSource(TestTone(5.f));
    s->SetLoop(true);
    s->SetVolume(0.8f);
    s->SetOutputAudioMixerGroup(group);
    s->Play();
    // The id is taken once, so the later readings also show that changes reach the running voice
    // instead of starting a new one.
    const VoiceId voice = w.null().lastStarted();
    auto deviceVolume = [&] { return w.null().Params(voice).volume; };
    EXPECT_FLOAT_EQ(deviceVolume(), 0.8f);

    // A mixer parameter change is heard from the end of the frame on.
    ASSERT_TRUE(mixer->SetFloat("engineVol", -6.0206f));
    w.world.Tick();
    // 0.8 from the source times 0.5 from the group.
    EXPECT_NEAR(deviceVolume(), 0.4f, 1e-4f);
    mixer->SetFloat("engineVol", -80.f);
    w.world.Tick();
    EXPECT_EQ(deviceVolume(), 0.f);
    EXPECT_TRUE(s->isPlaying()) << "a silenced group keeps its sources running";
    mixer->ClearFloat("engineVol");
    // Mute is read back without a Tick, and so is pitch below: what is set on the source itself
    // reaches the device at once, while mixer and listener changes are given a frame here.
    s->SetMute(true);
    EXPECT_EQ(deviceVolume(), 0.f);
    s->SetMute(false);
    AudioListener::SetVolume(0.5f);
    w.world.Tick();
    // 0.8 times the listener's 0.5. The group must be back at full gain for this to hold; with -80
    // dB still in force the result would be 0.
    EXPECT_NEAR(deviceVolume(), 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(w.null().Params(voice).pitch, 1.f);
    s->SetPitch(1.5f);
    EXPECT_FLOAT_EQ(w.null().Params(voice).pitch, 1.5f);
    EXPECT_TRUE(w.null().Params(voice).loop);
}

TEST(AudioSource, SurvivesTheAudioSystemGoingFirst) {
    // The game tears the audio system down before the engine; sources destroyed
    // afterwards must not touch the gone device.
    TestWorld world;
    // Declared outside the block so that the pointer outlives the audio system, which is destroyed
    // at the closing brace while the voice is still playing.
    AudioSource* s = nullptr;
    {
        AudioSystem audio(std::make_unique<NullAudioBackend>());
        s = GameObject::Create("Late")->AddComponent<AudioSource>();
        s->SetClip(TestTone(1.f));
        s->Play();
    }
    EXPECT_FALSE(s->isPlaying());
    // With no audio system left, Play has to return without effect.
    s->Play();
    Object::Destroy(s->gameObject());
    world.Tick();
}

TEST(AudioSource, SourcesMadeBeforeTheSystemStillFollowTheMixer) {
    TestWorld world;
    auto* s = GameObject::Create("Early")->AddComponent<AudioSource>();
    // Created after the source, so the source cannot have joined the system when it was made and
    // has to be picked up later. Being declared after the world, the system is also destroyed
    // before it.
    AudioSystem audio(std::make_unique<NullAudioBackend>());
    auto& null = static_cast<NullAudioBackend&>(audio.backend());
    auto mixer = AudioMixer::Create("Engine");
    auto group = mixer->AddGroup("Engine");
    mixer->ExposeVolume("engineVol", group);
    s->SetOutputAudioMixerGroup(group);
    s->SetClip(TestTone(2.f));
    s->Play();
    mixer->SetFloat("engineVol", -80.f);
    world.Tick();
    // If the end-of-frame update missed this source, the device would still hold the volume from
    // the moment Play was called.
    EXPECT_EQ(null.Params(null.lastStarted()).volume, 0.f);
}
