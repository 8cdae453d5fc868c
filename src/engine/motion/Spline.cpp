/*
 * Turns a list of points into a path that can be sampled by distance. The constructor walks the
 * segments once and records the running length in a table; PointAtDistance searches that table and
 * evaluates the segment it lands in. Tangents come from two such lookups, so they follow the same
 * wrapping and clamping as positions.
 */
#include "engine/motion/Spline.h"

#include <algorithm>

namespace {
// Samples per curved segment: enough that the walked speed stays within a few
// percent of even on the sharpest bends authored tracks use.
constexpr int kCurveSamples = 24;
}  // namespace

// The point count is read from points_, which is declared first and so already filled; the
// parameter has been moved from by then. Closing needs at least three points.
Spline::Spline(std::vector<Vector3> points, bool smooth, bool closed)
    : points_(std::move(points)), smooth_(smooth), closed_(closed && points_.size() > 2) {
    const int segments = SegmentCount();
    // With no segment the sample table stays empty, which makes length() 0 and PointAtDistance
    // return the single point, if there is one.
    if (segments <= 0) {
        pointDistances_.assign(points_.size(), 0.f);
        return;
    }
    const int perSegment = smooth_ ? kCurveSamples : 1;
    float distance = 0.f;
    Vector3 last = points_[0];
    samples_.push_back({0, 0.f, 0.f});
    pointDistances_.push_back(0.f);
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= perSegment; ++k) {
            float u = static_cast<float>(k) / perSegment;
            Vector3 p = SegmentPoint(s, u);
            distance += Vector3::Distance(last, p);
            last = p;
            samples_.push_back({s, u, distance});
        }
        // The closing segment of a closed path leads back to point 0, which already has its entry,
        // so the table keeps one distance per point.
        if (static_cast<size_t>(s + 1) < points_.size()) pointDistances_.push_back(distance);
    }
}

int Spline::SegmentCount() const {
    const int n = static_cast<int>(points_.size());
    if (n < 2) return 0;
    return closed_ ? n : n - 1;
}

const Vector3& Spline::Point(int index) const {
    const int n = static_cast<int>(points_.size());
    // The second modulo brings negative indices into range: with 4 points, -1 gives 3.
    if (closed_) return points_[static_cast<size_t>(((index % n) + n) % n)];
    return points_[static_cast<size_t>(std::clamp(index, 0, n - 1))];
}

Vector3 Spline::SegmentPoint(int s, float u) const {
    const Vector3& p1 = Point(s);
    const Vector3& p2 = Point(s + 1);
    if (!smooth_) return Vector3::LerpUnclamped(p1, p2, u);
    // Uniform Catmull-Rom; open ends repeat their end point so the curve starts and
    // stops exactly at the first and last points.
    const Vector3& p0 = Point(s - 1);
    const Vector3& p3 = Point(s + 2);
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.f + (p2 - p0) * u + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * u2 + (p1 * 3.f - p0 - p2 * 3.f + p3) * u3) *
           0.5f;
}

float Spline::DistanceAtPoint(int index) const {
    if (pointDistances_.empty()) return 0.f;
    return pointDistances_[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(pointDistances_.size()) - 1))];
}

float Spline::Wrap(float distance) const {
    const float total = length();
    if (total <= 0.f) return 0.f;
    if (closed_) return Mathf::Repeat(distance, total);
    return Mathf::Clamp(distance, 0.f, total);
}

Vector3 Spline::PointAtDistance(float distance) const {
    if (points_.empty()) return {};
    if (samples_.empty()) return points_[0];
    distance = Wrap(distance);
    // Finds the first sample at or beyond the distance; the target then lies between it and the
    // one before.
    auto hi = std::lower_bound(samples_.begin(), samples_.end(), distance,
                               [](const Sample& s, float d) { return s.distance < d; });
    if (hi == samples_.begin()) return SegmentPoint(hi->segment, hi->u);
    if (hi == samples_.end()) --hi;
    const Sample& b = *hi;
    const Sample& a = *(hi - 1);
    float span = b.distance - a.distance;
    float f = span > 0.f ? (distance - a.distance) / span : 0.f;
    // Interpolate the curve parameter, not the position, so points stay on the curve.
    float ua = a.segment == b.segment ? a.u : 0.f;
    // A sample from the previous segment sits at that segment's end, which is u = 0 here. On
    // straight segments of 10 m each, distance 15 falls between samples at 10 and 20, so u runs
    // from 0 to 1 and gives 0.5.
    return SegmentPoint(b.segment, ua + (b.u - ua) * f);
}

Vector3 Spline::TangentAtDistance(float distance) const {
    const float total = length();
    if (total <= 0.f) return {};
    const float h = std::min(0.05f, total * 0.01f);
    // On an open path the centre is kept a step away from each end, so neither sample is clamped
    // and the two stay apart.
    float d = closed_ ? distance : Mathf::Clamp(distance, h, total - h);
    return (PointAtDistance(d + h) - PointAtDistance(d - h)).normalized();
}
