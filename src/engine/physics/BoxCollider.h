/*
 * Keeps a box's centre and size in unscaled local units and supplies the base Collider with shape,
 * offset and volume; the world scale is passed in on each build, so it is not stored here.
 */
#pragma once
// A box, `size` across in local units, centred on `center`.
#include "engine/physics/Collider.h"

class BoxCollider : public Collider {
public:
    // --- Shape -----------------------------------------------------------------------------
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center_; }
    float Volume(const Vector3& scale) const override;

private:
    Vector3 center_;
    Vector3 size_{1, 1, 1};
};
