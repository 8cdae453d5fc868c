/*
 * Checks clips made from samples in memory and clips loaded from disk. Wav assembles the bytes of
 * a sound file and TempDir writes them into a folder for the running test, so the loader works on
 * real files. Failures are expected to return nullptr and to leave a message in the log, which the
 * tests read through a TestWorld that must exist before the failing call.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "support/TestWorld.h"

namespace {
// A little-endian RIFF/WAVE file with 16-bit PCM.
std::vector<char> Wav(int channels, int rate, const std::vector<int16_t>& samples) {
    // Appends the lowest byte first, as RIFF requires, whatever the byte order of the machine.
    auto u32 = [](std::vector<char>& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(char(v >> (8 * i))); };
    auto u16 = [](std::vector<char>& b, uint16_t v) { b.push_back(char(v)); b.push_back(char(v >> 8)); };
    std::vector<char> b;
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the fmt chunk with its header
    // and 8 for the data header make 36. Six samples add 12, giving 48.
    u32(b, 36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(b, 16);
    u16(b, 1);
    u16(b, static_cast<uint16_t>(channels));
    u32(b, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame. Stereo at 22050 Hz gives 88200 and 4.
    u32(b, static_cast<uint32_t>(rate * channels * 2));
    u16(b, static_cast<uint16_t>(channels * 2));
    u16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(b, data);
    for (int16_t s : samples) u16(b, static_cast<uint16_t>(s));
    return b;
}

struct TempDir {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("stuntyard_clip_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { std::filesystem::create_directories(path); }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string Write(const std::string& name, const std::vector<char>& bytes) {
        std::ofstream(path / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return (path / name).string();
    }
};
}  // namespace

TEST(AudioClip, FactsFollowTheSamples) {
    // Seven values in two channels make three whole frames, and 3 frames at 4 Hz last 0.75 s.
    // Samples are scaled by 32768, so 16384 becomes 0.5 and -32768 becomes exactly -1.
    auto clip = AudioClip::FromPcm16("beep", {0, 16384, -32768, 32767, 0, 0, 100}, 2, 4);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->samples(), 3) << "the trailing half frame is dropped";
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 0.75f);
    EXPECT_FLOAT_EQ(clip->data()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->data()[2], -1.f);
    TestWorld w;
    EXPECT_EQ(AudioClip::FromSamples("bad", {0.f}, 0, 100), nullptr);
    EXPECT_TRUE(w.log().Contains("Audio clip 'bad'"));
}

TEST(AudioClip, LoadsWavFiles) {
    TempDir dir;
    const std::string path = dir.Write("door_open.wav", Wav(2, 22050, {1000, -1000, 2000, -2000, 16384, -16384}));
    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "door_open");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->samples(), 3);
    // Channels are interleaved, so indexes 4 and 5 are the left and right values of the third
    // frame.
    EXPECT_NEAR(clip->data()[4], 0.5f, 1e-4f);
    EXPECT_NEAR(clip->data()[5], -0.5f, 1e-4f);
}

TEST(AudioClip, BadFilesGiveOneLineNamingTheFile) {
    TempDir dir;
    std::vector<char> truncated = Wav(1, 22050, {1, 2, 3});
    // Twenty bytes end right after the length of the fmt chunk, before any of its fields.
    truncated.resize(20);
    struct Case {
        std::string file;
        std::vector<char> bytes;
        const char* problem;
    } cases[] = {{"noise.wav", std::vector<char>(64, 'x'), "not a WAV or OGG file"},
                 {"cut.wav", truncated, ""},
                 {"broken.ogg", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 1, 2}, "does not decode"}};
    for (const Case& c : cases) {
        // A new world for each case starts with its own log, so the count of one line covers this
        // load alone.
        TestWorld w;
        const std::string path = dir.Write(c.file, c.bytes);
        EXPECT_EQ(AudioClip::Load(path), nullptr) << c.file;
        auto lines = w.log().Lines();
        ASSERT_EQ(lines.size(), 1u) << c.file;
        EXPECT_NE(lines[0].find("Cannot load sound '" + path + "': "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
    }
    TestWorld w;
    EXPECT_EQ(AudioClip::Load((dir.path / "missing.wav").string()), nullptr);
    EXPECT_TRUE(w.log().Contains("the file cannot be opened"));
}
