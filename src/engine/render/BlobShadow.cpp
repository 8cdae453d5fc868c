#include "engine/render/BlobShadow.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/Transform.h"

BlobShadow::~BlobShadow() { RenderWorld::Remove(RenderWorld::Instance().blobShadows, this); }
void BlobShadow::OnEnable() { RenderWorld::Add(RenderWorld::Instance().blobShadows, this); }
void BlobShadow::OnDisable() { RenderWorld::Remove(RenderWorld::Instance().blobShadows, this); }

void BlobShadow::GetCorners(Vector3 out[4]) const {
    // The decal stays horizontal while the object pitches or rolls; only the heading counts.
    Vector3 fwd = transform()->forward();
    fwd.y = 0.f;
    if (fwd.sqrMagnitude() < 1e-6f) {  // nose straight up or down: the roof says where it points
        fwd = -transform()->up();
        fwd.y = 0.f;
    }
    if (fwd.sqrMagnitude() < 1e-6f) fwd = Vector3::forward();
    fwd = fwd.normalized();
    const Vector3 right = Vector3::Cross(Vector3::up(), fwd);
    const Vector3 c = transform()->position() + Vector3{0, heightOffset, 0};
    const Vector3 hx = right * (size.x * 0.5f), hz = fwd * (size.y * 0.5f);
    out[0] = c - hx - hz;
    out[1] = c + hx - hz;
    out[2] = c + hx + hz;
    out[3] = c - hx + hz;
}
