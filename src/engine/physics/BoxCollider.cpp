/*
 * Turns a box's size and the world scale into a Bullet box and a volume; both setters end in
 * ShapeChanged, which drops the old shape.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
    const Vector3 s = Vector3::Scale(size_, scale);
    // A mirrored scale makes a product negative, hence fabs. The 0.005 floor keeps a flat box
    // solid: 0 across becomes 0.01 thick.
    const btVector3 half(std::max(std::fabs(s.x) * 0.5f, 0.005f), std::max(std::fabs(s.y) * 0.5f, 0.005f),
                         std::max(std::fabs(s.z) * 0.5f, 0.005f));
    auto box = std::make_unique<btBoxShape>(half);
    // Bullet keeps the margin inside the box; thin boards need a thinner one.
    box->setMargin(std::min(0.04f, 0.5f * half[half.minAxis()]));
    return box;
}

float BoxCollider::Volume(const Vector3& scale) const {
    const Vector3 s = Vector3::Scale(size_, scale);
    return std::fabs(s.x * s.y * s.z);
}
