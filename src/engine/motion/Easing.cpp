/*
 * Maps a progress value to an eased one by closed formulas, and looks up a curve by its name.
 * Evaluate clamps its input first, so the formulas, OutBounce among them, can rely on 0..1. No
 * state is kept between calls.
 */
#include "engine/motion/Easing.h"

#include <cmath>

#include "engine/core/Math.h"

namespace {
// Four pieces of one parabola; n is d squared, so neighbouring pieces meet at exactly 1. At t =
// 1/d the first gives n/d² = 1, and the second, 0.5/d away from its lowest point, gives 0.25 +
// 0.75 = 1. Changing n, d or one offset alone makes the curve jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    constexpr float back = 1.70158f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::InOutCubic: return t < 0.5f ? 4.f * t * t * t : 1.f - 4.f * (1.f - t) * (1.f - t) * (1.f - t);
        case Ease::InSine: return 1.f - std::cos(t * Mathf::PI * 0.5f);
        case Ease::OutSine: return std::sin(t * Mathf::PI * 0.5f);
        case Ease::InOutSine: return 0.5f * (1.f - std::cos(t * Mathf::PI));
        // The exponential pair is exact at both ends (the plain formula misses by 2^-10).
        case Ease::InExpo: return t <= 0.f ? 0.f : (t >= 1.f ? 1.f : std::pow(2.f, 10.f * (t - 1.f)));
        case Ease::OutExpo: return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
        case Ease::InBack: return t * t * ((back + 1.f) * t - back);
        case Ease::OutBack: {
            float u = t - 1.f;
            return 1.f + u * u * ((back + 1.f) * u + back);
        }
        case Ease::OutElastic:
            // The formula misses the end slightly: at t = 1 it gives 1 + 0.5 * 2^-10, about
            // 1.0005.
            if (t <= 0.f || t >= 1.f) return t;
            return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * (2.f * Mathf::PI / 3.f)) + 1.f;
        case Ease::OutBounce: return OutBounce(t);
    }
    // Reached by a value outside the enum, which then moves linearly.
    return t;
}

Ease Easing::FromName(std::string_view name) {
    // Matching is exact and case-sensitive, so "outquad" ends up as Linear. A new curve needs a
    // row here besides its case in Evaluate.
    static constexpr std::pair<std::string_view, Ease> kNames[] = {
        {"Linear", Ease::Linear},       {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine}, {"InExpo", Ease::InExpo},         {"OutExpo", Ease::OutExpo},
        {"InBack", Ease::InBack},       {"OutBack", Ease::OutBack},       {"OutElastic", Ease::OutElastic},
        {"OutBounce", Ease::OutBounce},
    };
    for (const auto& [n, e] : kNames)
        if (n == name) return e;
    return Ease::Linear;
}
