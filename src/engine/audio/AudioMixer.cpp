/*
 * Computes gains for a tree of mixer groups and lets code drive group volumes by parameter name.
 * The mixer owns its groups, while each group holds its parent strongly and its mixer only weakly,
 * which avoids an ownership cycle. Volumes are stored in decibels and turned into linear gain when
 * EffectiveVolume is asked, so a change needs no propagation down the tree.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kSilentDb = -80.f;
constexpr float kMaxDb = 20.f;
}  // namespace

AudioMixerGroup::AudioMixerGroup(std::string name, std::weak_ptr<AudioMixer> mixer,
                                 std::shared_ptr<AudioMixerGroup> parent)
    : name_(std::move(name)), mixer_(std::move(mixer)), parent_(std::move(parent)) {}

void AudioMixerGroup::SetVolumeDb(float db) { volumeDb_ = std::clamp(db, kSilentDb, kMaxDb); }

float AudioMixerGroup::EffectiveVolume() const {
    float gain = AudioMixer::DbToLinear(volumeDb_);
    // Gains multiply up to the root: -6 dB under a -6 dB parent gives about 0.5 * 0.5 = 0.25, and
    // one silent ancestor silences the group.
    for (const AudioMixerGroup* g = parent_.get(); g; g = g->parent_.get()) gain *= AudioMixer::DbToLinear(g->volumeDb_);
    return gain;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    auto mixer = std::make_shared<AudioMixer>(std::move(name));
    // Must be the first group added, because master() returns the front of the list.
    mixer->groups_.push_back(std::make_shared<AudioMixerGroup>("Master", mixer, nullptr));
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent) {
    if (!parent) parent = master();
    auto group = std::make_shared<AudioMixerGroup>(std::move(name), weak_from_this(), std::move(parent));
    groups_.push_back(group);
    return group;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (const auto& g : groups_) {
        std::string path = g->name();
        for (const AudioMixerGroup* p = g->parent().get(); p; p = p->parent().get()) path = p->name() + "/" + path;
        // A plain substring test, so "Engine" also finds groups below "Master/Engine".
        if (path.find(subPath) != std::string::npos) out.push_back(g);
    }
    return out;
}

void AudioMixer::ExposeVolume(std::string parameter, std::shared_ptr<AudioMixerGroup> group) {
    if (!group) return;
    // Read before the group pointer is moved away on the next line.
    const float db = group->volumeDb();
    exposed_[std::move(parameter)] = Exposed{std::move(group), db};
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    it->second.group->SetVolumeDb(value);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    value = it->second.group->volumeDb();
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    it->second.group->SetVolumeDb(it->second.defaultDb);
    return true;
}

float AudioMixer::DbToLinear(float db) {
    // The formula alone would give 0.0001 at -80 dB, so real silence needs this cut-off.
    if (db <= kSilentDb) return 0.f;
    return std::pow(10.f, std::min(db, kMaxDb) / 20.f);
}

float AudioMixer::LinearToDb(float linear) {
    // The logarithm has no finite value for zero or below.
    if (linear <= 0.f) return kSilentDb;
    return std::clamp(20.f * std::log10(linear), kSilentDb, kMaxDb);
}
