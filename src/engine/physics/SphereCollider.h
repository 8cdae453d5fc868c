#pragma once
// A sphere of `radius` (scaled by the largest axis of the transform's scale).
#include "engine/physics/Collider.h"

class SphereCollider : public Collider {
public:
    // --- Shape -----------------------------------------------------------------------------
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center_; }
    float Volume(const Vector3& scale) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};
