#pragma once
// What an animator state plays: keyframed transform tracks on the object or its
// children, timed events, and an optional sampling callback for motion written in
// code (a procedural walk or dance).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class Transform;

enum class TransformChannel { LocalPosition, LocalEulerAngles, LocalScale };

struct Vector3Key {
    float time = 0.f;  // seconds into the clip
    Vector3 value;
};

// One channel of one transform, interpolated linearly between keys.
struct TransformTrack {
    // Child path from the animated object ("door", "body/arm"); empty for the object itself.
    std::string path;
    TransformChannel channel = TransformChannel::LocalPosition;
    // Keys in time order; before the first and after the last the end values hold.
    std::vector<Vector3Key> keys;

    Vector3 Sample(float time) const;
    void Apply(Transform* t, float time) const;
};

// A call at a moment of the clip (a footstep sound, a countdown step).
struct AnimationEvent {
    float time = 0.f;  // seconds into the clip
    std::function<void()> fn;
};

struct AnimationClip {
    std::string name;
    // Seconds of one cycle; at least a frame, so normalised time always advances.
    float length = 1.f;
    bool loop = false;
    std::vector<TransformTrack> tracks;
    std::vector<AnimationEvent> events;
    // Called on every sample with the normalised time within the cycle (0..1).
    std::function<void(float normalizedTime)> onSample;
};
