/*
 * Builds a Bullet capsule from radius, height and axis. BuildShape and Volume both go through
 * Dimensions, so mass weighting and collision shape agree on the scaled size.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace {
// Radius and cylinder length at `scale` for a capsule along `axis`.
void Dimensions(float radius, float height, int axis, const Vector3& scale, float& r, float& cylinder) {
    // The two axes across the capsule, wrapping round: for axis 2 they are 0 and 1. The larger
    // scale wins because the section has to stay circular.
    const float a = std::fabs(scale[(axis + 1) % 3]), b = std::fabs(scale[(axis + 2) % 3]);
    r = std::max(std::fabs(radius) * std::max(a, b), 0.001f);
    const float h = std::fabs(height) * std::fabs(scale[axis]);
    // Bullet wants the length without caps: height 2 and radius 0.5 leave 1. A height below the
    // diameter leaves 0, a sphere.
    cylinder = std::max(0.f, h - 2.f * r);
}
}  // namespace

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    float r, cylinder;
    Dimensions(radius_, height_, direction_, scale, r, cylinder);
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

float CapsuleCollider::Volume(const Vector3& scale) const {
    float r, cylinder;
    Dimensions(radius_, height_, direction_, scale, r, cylinder);
    // Cylinder plus the two caps as one sphere, with the common factor PI * r * r taken out.
    return Mathf::PI * r * r * (cylinder + 4.f / 3.f * r);
}
