#pragma once
// A curve of keyframes with Hermite tangents, for speed remapping, tween easing
// and keyframed animation. Outside its first and last key it holds their values.
#include <initializer_list>
#include <vector>

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    // Slopes (value per unit of time) arriving at and leaving the key.
    float inTangent = 0.f;
    float outTangent = 0.f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time.
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // --- Presets ---------------------------------------------------------------------
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: starts and stops gently.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // --- Keys ----------------------------------------------------------------------------
    // Inserts a key in time order; a key at the same time is replaced.
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    // Time of the last key (0 for an empty curve).
    float duration() const { return keys_.empty() ? 0.f : keys_.back().time; }

    // --- Sampling ---------------------------------------------------------------------------
    // Value at `time`; 0 for an empty curve.
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;
};
