#pragma once
// A path through an ordered list of points, walked by distance: straight lines
// between the points, or a Catmull-Rom curve through them. Movers and path tweens
// sample it at a distance so they travel at an even speed whatever the spacing.
#include <vector>

#include "engine/core/Math.h"

class Spline {
public:
    Spline() = default;
    // `smooth` curves through the points; `closed` joins the last point back to the first.
    explicit Spline(std::vector<Vector3> points, bool smooth = false, bool closed = false);

    // --- Shape ------------------------------------------------------------------------
    const std::vector<Vector3>& points() const { return points_; }
    bool smooth() const { return smooth_; }
    bool closed() const { return closed_; }
    // Total length in metres (0 with fewer than two points).
    float length() const { return samples_.empty() ? 0.f : samples_.back().distance; }
    // Distance along the path at which point `index` is passed.
    float DistanceAtPoint(int index) const;

    // --- Sampling ------------------------------------------------------------------------
    // Position `distance` metres along the path (clamped to its ends; wrapped when closed).
    Vector3 PointAtDistance(float distance) const;
    // Unit direction of travel there (zero for a path without length).
    Vector3 TangentAtDistance(float distance) const;

private:
    struct Sample {
        int segment;
        float u;  // 0..1 within the segment
        float distance;
    };
    Vector3 SegmentPoint(int segment, float u) const;
    const Vector3& Point(int index) const;
    int SegmentCount() const;
    float Wrap(float distance) const;

    std::vector<Vector3> points_;
    bool smooth_ = false;
    bool closed_ = false;
    std::vector<Sample> samples_;
    std::vector<float> pointDistances_;
};
