/*
 * Checks the mixer's arithmetic and lookups: decibel conversion, named parameters that override a
 * group's fader, and gain multiplied down the group tree. The tests use a mixer alone, with no
 * world or sound device. EffectiveVolume is read straight after a change, so no frame has to pass
 * for it to be right.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"

TEST(AudioMixer, DecibelsToLinearAndBack) {
    struct Case {
        float db, linear;
    } cases[] = {{0.f, 1.f}, {-6.0206f, 0.5f}, {-20.f, 0.1f}, {-40.f, 0.01f}, {6.0206f, 2.f}, {20.f, 10.f},
                 // The fader's ends: -80 dB is silence, louder than +20 dB is not offered.
                 {-80.f, 0.f}, {-200.f, 0.f}, {35.f, 10.f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(AudioMixer::DbToLinear(c.db), c.linear, 1e-4f) << c.db << " dB";
        // The clamped rows cannot make the round trip: -200 dB became silence, which reads back as
        // -80, and 35 dB was cut to a gain of 10, which is 20 dB.
        if (c.linear > 0.f && c.db <= 20.f) {
            EXPECT_NEAR(AudioMixer::LinearToDb(c.linear), c.db, 1e-3f);
        }
    }
    EXPECT_EQ(AudioMixer::LinearToDb(0.f), -80.f);
    EXPECT_EQ(AudioMixer::LinearToDb(-1.f), -80.f);
}

TEST(AudioMixer, ExposedParametersDriveTheirGroup) {
    auto mixer = AudioMixer::Create("Vehicle");
    auto engine = mixer->AddGroup("Engine");
    engine->SetVolumeDb(-3.f);
    mixer->ExposeVolume("engineVol", engine);

    float v = 99.f;
    ASSERT_TRUE(mixer->GetFloat("engineVol", v));
    EXPECT_EQ(v, -3.f);
    EXPECT_TRUE(mixer->SetFloat("engineVol", -13.f));
    ASSERT_TRUE(mixer->GetFloat("engineVol", v));
    EXPECT_EQ(v, -13.f);
    // 10^(-13/20) is 0.2239.
    EXPECT_NEAR(engine->EffectiveVolume(), 0.2239f, 1e-4f);
    EXPECT_TRUE(mixer->SetFloat("engineVol", -120.f));
    mixer->GetFloat("engineVol", v);
    EXPECT_EQ(v, -80.f) << "stored clamped to the fader's range";
    EXPECT_EQ(engine->EffectiveVolume(), 0.f);
    // Clearing uncovers the group's own -3 dB, so SetFloat must keep its value apart from the one
    // SetVolumeDb stored.
    EXPECT_TRUE(mixer->ClearFloat("engineVol"));
    mixer->GetFloat("engineVol", v);
    EXPECT_EQ(v, -3.f);

    // Unknown names change nothing and say so.
    v = 7.f;
    // Differs from the exposed name only in case, so lookup is case-sensitive.
    EXPECT_FALSE(mixer->SetFloat("enginevol", 0.f));
    EXPECT_FALSE(mixer->GetFloat("musicVol", v));
    EXPECT_FALSE(mixer->ClearFloat("musicVol"));
    EXPECT_EQ(v, 7.f);
    EXPECT_EQ(engine->volumeDb(), -3.f);
}

TEST(AudioMixer, GroupGainMultipliesDownTheTree) {
    auto mixer = AudioMixer::Create("Game");
    auto sfx = mixer->AddGroup("Effects");
    auto cars = mixer->AddGroup("Cars", sfx);
    mixer->master()->SetVolumeDb(-6.0206f);
    sfx->SetVolumeDb(-6.0206f);
    // 0.5 from the master times 0.5 from Effects; Cars itself adds no change.
    EXPECT_NEAR(cars->EffectiveVolume(), 0.25f, 1e-4f);
    EXPECT_EQ(cars->audioMixer(), mixer);
    EXPECT_EQ(mixer->FindMatchingGroups("Effects/Cars").size(), 1u);
    EXPECT_EQ(mixer->FindMatchingGroups("Master").size(), 3u);
    EXPECT_TRUE(mixer->FindMatchingGroups("Music").empty());
}
