#pragma once
// A capsule along one local axis: `height` end to end (caps included), `radius` round.
#include "engine/physics/Collider.h"

class CapsuleCollider : public Collider {
public:
    // --- Shape -----------------------------------------------------------------------------
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    // Axis of the capsule: 0 X, 1 Y (default), 2 Z.
    int direction() const { return direction_; }
    void SetDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center_; }
    float Volume(const Vector3& scale) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};
