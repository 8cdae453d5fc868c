#pragma once
// Easing functions for tweens and blends: each maps progress 0..1 to an eased
// 0..1 (Back and Elastic overshoot on the way, and all end exactly at 1).
#include <string_view>

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InBack,
    OutBack,
    OutElastic,
    OutBounce,
};

namespace Easing {
// The eased value of `t` (clamped to 0..1).
float Evaluate(Ease ease, float t);
// Name as written in content ("OutQuad"); Linear when unknown, so a typo still moves.
Ease FromName(std::string_view name);
}  // namespace Easing
