#pragma once
// A mixer: a tree of groups under "Master", each with a volume in decibels, and
// named parameters exposed to code that drive a group's volume (the vehicle's
// engine group is driven through "engineVol"). Sources route into a group with
// AudioSource::SetOutputAudioMixerGroup; a group's gain multiplies its parents'.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AudioMixer;

class AudioMixerGroup {
public:
    // --- Identity ------------------------------------------------------------------
    const std::string& name() const { return name_; }
    // The mixer that made the group (nullptr once that mixer is gone).
    std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }

    // --- Volume --------------------------------------------------------------------------
    float volumeDb() const { return volumeDb_; }
    // Clamped to [-80, 20] dB, the range a fader has; -80 is silence.
    void SetVolumeDb(float db);
    // Linear gain of this group and every group above it.
    float EffectiveVolume() const;

    // Use AudioMixer::AddGroup; public only so make_shared can build one.
    AudioMixerGroup(std::string name, std::weak_ptr<AudioMixer> mixer, std::shared_ptr<AudioMixerGroup> parent);

private:
    std::string name_;
    std::weak_ptr<AudioMixer> mixer_;
    std::shared_ptr<AudioMixerGroup> parent_;
    float volumeDb_ = 0.f;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    // --- Creation ------------------------------------------------------------------------
    // A mixer with one group, "Master".
    static std::shared_ptr<AudioMixer> Create(std::string name);
    const std::string& name() const { return name_; }

    // --- Groups ----------------------------------------------------------------------------
    const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }
    // Adds a group under `parent` (under "Master" when empty).
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent = nullptr);
    // Groups whose path ("Master/Engine") contains `subPath`; "Master" alone gives all.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;

    // --- Exposed parameters ------------------------------------------------------------------
    // Names `parameter` as the volume (dB) of `group`; its current volume becomes the
    // value ClearFloat returns to.
    void ExposeVolume(std::string parameter, std::shared_ptr<AudioMixerGroup> group);
    // Sets an exposed parameter in dB; false (and nothing changes) for an unknown name.
    bool SetFloat(std::string_view parameter, float value);
    // Reads an exposed parameter; false (and `value` untouched) for an unknown name.
    bool GetFloat(std::string_view parameter, float& value) const;
    // Returns a parameter to the value it had when it was exposed.
    bool ClearFloat(std::string_view parameter);

    // --- Decibels --------------------------------------------------------------------------------
    // 10^(dB/20); -80 dB and below is silence (0).
    static float DbToLinear(float db);
    // 20·log10(linear); 0 and below give -80.
    static float LinearToDb(float linear);

    // Use Create; public only so make_shared can build one.
    explicit AudioMixer(std::string name);

private:
    struct Exposed {
        std::shared_ptr<AudioMixerGroup> group;
        float defaultDb = 0.f;
    };
    std::string name_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, Exposed, std::less<>> exposed_;
};
