/*
 * Samples a keyframed vector track at a given time and writes the result to one channel of a
 * transform.
 */
#include "engine/motion/AnimationClip.h"

#include <algorithm>

#include "engine/scene/Transform.h"

Vector3 TransformTrack::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Past the end checks, time lies between two keys, which must be in time order. Keys at 1 and
    // 3 sampled at 1.5 blend by 0.25.
    auto hi = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Vector3Key& k) { return t < k.time; });
    const Vector3Key& b = *hi;
    const Vector3Key& a = *(hi - 1);
    float span = b.time - a.time;
    return Vector3::Lerp(a.value, b.value, span > 0.f ? (time - a.time) / span : 1.f);
}

void TransformTrack::Apply(Transform* t, float time) const {
    // An empty track must not write, or Sample's default vector would replace the pose.
    if (!t || keys.empty()) return;
    Vector3 v = Sample(time);
    switch (channel) {
        case TransformChannel::LocalPosition: t->SetLocalPosition(v); break;
        case TransformChannel::LocalEulerAngles: t->SetLocalEulerAngles(v); break;
        case TransformChannel::LocalScale: t->SetLocalScale(v); break;
    }
}
