#pragma once
// The convex hull of a set of local points (wedge ramps, car cabins).
#include <vector>

#include "engine/physics/Collider.h"

class ConvexCollider : public Collider {
public:
    // --- Shape -----------------------------------------------------------------------------
    const std::vector<Vector3>& points() const { return points_; }
    // Fewer than four points give no volume; the collider then stays a small box.
    void SetPoints(std::vector<Vector3> points);
    // A wedge `size` across (x width, y height, z length), centred on the origin:
    // flat bottom, rising from the -Z edge to full height at the +Z edge.
    static std::vector<Vector3> WedgePoints(const Vector3& size);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;

private:
    std::vector<Vector3> points_ = WedgePoints({1, 1, 1});
};
