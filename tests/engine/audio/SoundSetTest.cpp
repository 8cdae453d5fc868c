/*
 * Loads the listed sounds through the content loader and measures their samples. Name, channel
 * count, length and peak level are checked for all of them, then the seam for loops or the tail
 * for one-shots. A sound that is missing, too quiet, clipped or liable to click fails under its
 * own file name.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "support/TestWorld.h"

// The committed sound set (tools/gen_sounds.cpp) as the game loads it.
TEST(AudioSoundSet, EveryFileLoadsAtItsLengthAndLoopsJoinCleanly) {
    struct Case {
        const char* file;
        float seconds;
        bool loop;
    } cases[] = {
        {"engine_idle", 1.f, true},       {"engine_low", 1.f, true},         {"engine_high", 1.f, true},
        {"boost", 1.2f, false},           {"jump_whoosh_1", 0.6f, false},    {"jump_whoosh_2", 0.7f, false},
        {"jump_whoosh_3", 0.55f, false},  {"click", 0.05f, false},           {"coin_counter", 0.4f, true},
        {"level_complete", 2.6f, false},  {"level_failed", 3.2f, false},     {"crowd", 3.f, false},
        {"water_splash", 1.1f, false},    {"checkpoint", 1.f, false},        {"checkpoint_voice", 0.85f, false},
        {"door_open", 0.7f, false},       {"door_close", 0.45f, false},      {"crash", 0.9f, false},
        {"car_rev", 1.3f, false},         {"music_menu", 9.6f, true},        {"music_gameplay", 8.f, true},
        {"dance", 3.75f, true},
    };
    TestWorld w;
    for (const Case& c : cases) {
        auto clip = AudioClip::LoadContent(std::string("audio/") + c.file + ".wav");
        // A fatal check, because the lines below dereference the clip; one missing file therefore
        // ends the whole test.
        ASSERT_TRUE(clip) << c.file;
        EXPECT_EQ(clip->name(), c.file);
        EXPECT_EQ(clip->channels(), 1) << c.file;
        EXPECT_NEAR(clip->length(), c.seconds, 0.001f) << c.file;
        const auto& d = clip->data();
        float peak = 0.f, biggestStep = 0.f;
        for (size_t i = 0; i < d.size(); ++i) {
            // Needed before the peak is taken: std::max(peak, NaN) returns peak, so a NaN would
            // pass unnoticed.
            ASSERT_TRUE(std::isfinite(d[i])) << c.file;
            peak = std::max(peak, std::fabs(d[i]));
            // The first sample has no predecessor to compare with.
            if (i) biggestStep = std::max(biggestStep, std::fabs(d[i] - d[i - 1]));
        }
        EXPECT_GT(peak, 0.3f) << c.file << " is nearly silent";
        EXPECT_LT(peak, 0.99f) << c.file << " clips";
        if (c.loop) {
            // Going from the last sample back to the first must be no bigger a jump than the sound makes anyway.
            EXPECT_LE(std::fabs(d.front() - d.back()), biggestStep) << c.file << " clicks at its seam";
        } else {
            // A one-shot drops from its last sample to silence, so that sample must already be
            // close to zero.
            EXPECT_LT(std::fabs(d.back()), 0.02f) << c.file << " ends abruptly";
        }
    }
    // Loading the set must not log a single line.
    EXPECT_TRUE(w.log().Lines().empty());
}
