#pragma once
// A sound: PCM samples held in memory as interleaved floats in [-1, 1]. Clips are
// shared assets (several sources may play one clip), so they travel as
// shared_ptr; an empty pointer is "no clip" and every player treats it as silence.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip {
public:
    // --- Creation ------------------------------------------------------------------
    // A clip from interleaved float samples (synthesized at start, or in tests).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency);
    // A clip from interleaved 16-bit samples.
    static std::shared_ptr<AudioClip> FromPcm16(std::string name, const std::vector<int16_t>& samples, int channels,
                                                int frequency);
    // Loads a WAV or OGG file (by its contents, not its extension). On failure writes
    // one error line naming the file and the problem and returns nullptr.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // Loads `relative` from the game's content folder (e.g. "audio/click.wav").
    static std::shared_ptr<AudioClip> LoadContent(const std::string& relative);

    // --- Facts -----------------------------------------------------------------------
    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    // Sample frames per second.
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    int samples() const { return channels_ > 0 ? static_cast<int>(data_.size() / channels_) : 0; }
    // Seconds at pitch 1.
    float length() const { return frequency_ > 0 ? static_cast<float>(samples()) / frequency_ : 0.f; }
    // Interleaved samples.
    const std::vector<float>& data() const { return data_; }

    // Use the factories; public only so make_shared can build one.
    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

private:
    std::string name_;
    std::vector<float> data_;
    int channels_;
    int frequency_;
};
