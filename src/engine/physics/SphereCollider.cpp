/*
 * Builds a Bullet sphere and its volume from the same effective radius: the absolute stored radius
 * times the largest absolute scale axis. Both setters store their value before calling
 * ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace {
float MaxAxis(const Vector3& s) { return std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z))); }
}  // namespace

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
    return std::make_unique<btSphereShape>(std::max(std::fabs(radius_) * MaxAxis(scale), 0.001f));
}

float SphereCollider::Volume(const Vector3& scale) const {
    // Radius 0.5 with scale (1, -2, 1) gives r = 1 and a volume of about 4.19.
    const float r = std::fabs(radius_) * MaxAxis(scale);
    return 4.f / 3.f * Mathf::PI * r * r * r;
}
