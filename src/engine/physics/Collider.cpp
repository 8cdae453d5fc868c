/*
 * Ties a collider to the physics world: enabling registers it, and changes of kind or shape detach
 * it and queue it to be placed again at a later flush. Surface values go straight to a standalone
 * object, while a body is only marked dirty. Queries about body and bounds also work outside the
 * simulation.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/GameObject.h"

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Instance())
        w->impl_->ColliderEnabled(this);
    else
        PhysicsWorld::WarnNoWorld();
}

void Collider::OnDisable() {
    if (world_) world_->ColliderDisabled(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // Re-homed at the next flush: triggers never join a body's compound.
    if (world_) {
        world_->Detach(this);
        world_->Queue(this);
    }
}

void Collider::ShapeChanged() {
    if (world_) {
        world_->Detach(this);
        world_->Queue(this);
    }
    // Released only after Detach, because Bullet objects refer to the shape by raw pointer.
    shape_.reset();
}

void Collider::SetFriction(float friction) {
    friction_ = std::max(0.f, friction);
    if (home_ == Home::Standalone) object_->setFriction(friction_);
    if (home_ == Home::Body) body_->massDirty_ = true;
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = Mathf::Clamp01(bounciness);
    if (home_ == Home::Standalone) object_->setRestitution(bounciness_);
    if (home_ == Home::Body) body_->massDirty_ = true;
}

Rigidbody* Collider::attachedRigidbody() const {
    // Once placed, the recorded owner is the answer. Before that, the search climbs from this
    // object upwards and takes the nearest active body.
    if (home_ != Home::None) return body_;
    for (const Transform* t = transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    Bounds b;
    std::unique_ptr<btCollisionShape> temp;
    const btCollisionShape* shape = shape_.get();
    if (!shape) {
        // With no built shape, a temporary one is measured; temp keeps it alive until getAabb is
        // done.
        temp = BuildShape(transform()->lossyScale());
        shape = temp.get();
    }
    btVector3 lo, hi;
    shape->getAabb(PhysicsWorldImpl::PoseOf(this), lo, hi);
    b.center = FromBt((lo + hi) * 0.5f);
    b.extents = FromBt((hi - lo) * 0.5f);
    return b;
}
