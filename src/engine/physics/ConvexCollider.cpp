/*
 * Builds a Bullet hull from local points, scaling each point before it is added, and estimates
 * volume from the bounding box of the same scaled points.
 */
#include "engine/physics/ConvexCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

void ConvexCollider::SetPoints(std::vector<Vector3> points) {
    points_ = std::move(points);
    ShapeChanged();
}

std::vector<Vector3> ConvexCollider::WedgePoints(const Vector3& size) {
    const float x = size.x * 0.5f, y = size.y * 0.5f, z = size.z * 0.5f;
    // Four bottom corners, then the top edge at +z only. Size (2, 1, 4) puts the bottom at y -0.5
    // and the top edge at y 0.5, z 2.
    return {{-x, -y, -z}, {x, -y, -z}, {-x, -y, z}, {x, -y, z}, {-x, y, z}, {x, y, z}};
}

std::unique_ptr<btCollisionShape> ConvexCollider::BuildShape(const Vector3& scale) const {
    if (points_.size() < 4) return std::make_unique<btBoxShape>(btVector3(0.005f, 0.005f, 0.005f));
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vector3& p : points_) {
        const Vector3 s = Vector3::Scale(p, scale);
        // Passing false skips the bounds update for each point, so recalcLocalAabb has to follow
        // the loop.
        hull->addPoint(btVector3(s.x, s.y, s.z), false);
    }
    hull->recalcLocalAabb();
    // The hull is inflated by its margin; keep that to a centimetre so ramps sit where drawn.
    hull->setMargin(0.01f);
    hull->initializePolyhedralFeatures();
    return hull;
}

float ConvexCollider::Volume(const Vector3& scale) const {
    if (points_.empty()) return 0.f;
    Vector3 lo = Vector3::Scale(points_[0], scale), hi = lo;
    for (const Vector3& p : points_) {
        const Vector3 s = Vector3::Scale(p, scale);
        lo = Vector3::Min(lo, s);
        hi = Vector3::Max(hi, s);
    }
    const Vector3 e = hi - lo;
    // Min and max are taken after scaling, so a mirrored scale still gives positive extents. A 2 x
    // 1 x 4 wedge yields 4, which is exact for that shape.
    return 0.5f * e.x * e.y * e.z;  // most hulls fill about half their box
}
