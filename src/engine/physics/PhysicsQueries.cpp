// Ray casts and overlap tests of PhysicsWorld.
#include <algorithm>

#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/GameObject.h"

namespace {
// Rays longer than this are cut: Bullet needs an end point, and no course is this big.
constexpr float kLongestRay = 100000.f;

// Filters in two stages. ProxyPasses rejects whole Bullet objects before any shape test;
// ColliderPasses judges the collider actually hit. Layers wait for the second stage because a
// body's compound can hold colliders from child objects on different layers.
struct RayFilter {
    int layerMask = -1;
    bool triggers = true;
    int ignoreSerial = 0;

    bool ProxyPasses(const btCollisionObject* obj) const {
        // Serial 0 means "no body", so it has to switch the test off; otherwise it would drop all
        // static scenery.
        if (ignoreSerial != 0 && obj->getUserIndex3() == ignoreSerial) return false;
        if (!triggers && (obj->getUserIndex() & kProxyTrigger)) return false;
        return true;
    }
    bool ColliderPasses(const Collider* c) const {
        if (!c || !c->inSimulation()) return false;
        if (!triggers && c->isTrigger()) return false;
        // Moves the layer's bit to the bottom: with a mask of ~4, layer 2 gives 0 and is rejected,
        // layer 3 gives 1. The & 31 keeps the shift within the int.
        return ((layerMask >> (c->gameObject()->layer() & 31)) & 1) != 0;
    }
};

// For compounds Bullet reports the child's index in m_triangleIndex. A plain shape brings no shape
// info and yields -1.
int ChildIndex(const btCollisionWorld::LocalRayResult& r) {
    return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
}

struct ClosestRay : btCollisionWorld::RayResultCallback {
    RayFilter filter;
    Collider* collider = nullptr;
    btVector3 normal;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.ProxyPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = PhysicsWorldImpl::ColliderOf(r.m_collisionObject, ChildIndex(r));
        // Returning the unchanged fraction leaves the ray at its present length, so a filtered
        // collider does not hide what lies behind it.
        if (!filter.ColliderPasses(c)) return m_closestHitFraction;
        // Shortens the ray to this hit; later candidates must be nearer to count, which leaves the
        // nearest one at the end.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        collider = c;
        return r.m_hitFraction;
    }
};

struct AllRay : btCollisionWorld::RayResultCallback {
    RayFilter filter;
    struct Hit {
        float fraction;
        btVector3 normal;
        Collider* collider;
    };
    std::vector<Hit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.ProxyPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = PhysicsWorldImpl::ColliderOf(r.m_collisionObject, ChildIndex(r));
        if (filter.ColliderPasses(c)) {
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            hits.push_back({r.m_hitFraction, n, c});
            // m_closestHitFraction is left alone here, so ExactBoxRay does not discard boxes
            // behind a hit already stored.
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;  // keep looking past this hit
    }
};

struct SphereOverlap : btCollisionWorld::ContactResultCallback {
    RayFilter filter;
    const btCollisionObject* probe = nullptr;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.ProxyPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // A positive distance is a gap: Bullet also reports points that are near without touching.
        if (cp.getDistance() > 0.f) return 0;
        // The probe can arrive on either side, so it is recognised by address.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        // The wrapper holds the child shape when the object is a compound, so its user pointer
        // names the exact collider, not just the body.
        auto* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
        // One collider can produce several contact points but is listed once.
        if (filter.ColliderPasses(c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

bool MakeRay(const Vector3& origin, const Vector3& direction, float maxDistance, btVector3& from, btVector3& to,
             float& length) {
    const Vector3 dir = direction.normalized();
    // A usable direction has squared length 1 after normalizing, a zero one falls below 0.5. The
    // negated comparison also turns away a NaN distance.
    if (dir.sqrMagnitude() < 0.5f || !(maxDistance > 0.f)) return false;
    // An infinite distance becomes 100000, which keeps the end point finite.
    length = std::min(maxDistance, kLongestRay);
    from = ToBt(origin);
    to = ToBt(origin + dir * length);
    return true;
}

// Turns a fraction of the cast ray into world values: 0.25 of a 40 m ray is a distance of 10. A
// null hit is allowed for callers that only want yes or no.
void FillHit(RaycastHit* hit, const btVector3& from, const btVector3& to, float length, float fraction,
             const btVector3& normal, Collider* c) {
    if (!hit) return;
    hit->point = FromBt(from.lerp(to, fraction));
    hit->normal = FromBt(normal.normalized());
    hit->distance = fraction * length;
    hit->collider = c;
}

// Bullet casts rays against convex shapes iteratively, and against a long box
// (a 100 m platform, a 4 km test strip) the hit drifts by millimetres or is
// missed outright, which makes a car's suspension shudder. Boxes are the
// course's floors, so they are cut exactly by the slab method; every other
// shape goes through Bullet's own test.
struct ExactBoxRay : btBroadphaseRayCallback {
    btVector3 from, to;
    btTransform fromT, toT;
    btCollisionWorld::RayResultCallback& cb;

    ExactBoxRay(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& callback)
        : from(f), to(t), cb(callback) {
        fromT.setIdentity();
        fromT.setOrigin(from);
        toT.setIdentity();
        toT.setOrigin(to);
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // The broadphase multiplies by these inverses to test bounding boxes; an axis the ray
            // does not move along gets a huge number in place of a division by zero.
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        // The ray's full length, the limit for the broadphase walk.
        m_lambda_max = dir.dot(to - from);
    }

    // Called for each broadphase candidate. Returning true without a result just means this object
    // was not hit.
    bool process(const btBroadphaseProxy* proxy) override {
        // A hit at the very start cannot be beaten.
        if (cb.m_closestHitFraction == btScalar(0)) return false;
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!cb.needsCollision(obj->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = obj->getCollisionShape();
        // A box inside a compound does not get here as a box: the compound's own type is seen, and
        // Bullet tests the children.
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
            btCollisionWorld::rayTestSingle(fromT, toT, obj, shape, obj->getWorldTransform(), cb);
            return true;
        }
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        const btTransform inv = obj->getWorldTransform().inverse();
        // Brings the ray into the box's frame, where the faces are axis-aligned. The direction is
        // not normalized, so the parameters below are fractions of the whole ray, directly
        // comparable with m_closestHitFraction.
        const btVector3 a = inv * from, d = inv(to) - a;
        btScalar enter = 0, leave = 1;
        int axis = -1;
        btScalar sign = 0;
        for (int i = 0; i < 3; ++i) {
            // Parallel to this pair of faces: outside them the ray misses, between them this axis
            // sets no limit.
            if (btFabs(d[i]) < btScalar(1e-12)) {
                if (a[i] < -half[i] || a[i] > half[i]) return true;
                continue;
            }
            // Fractions at which the ray crosses the two faces. From -5 moving +10 with half
            // extent 1 they are 0.4 and 0.6, so it enters at 0.4 through the negative face. Moving
            // the other way they come out reversed and are swapped, and the positive face is the
            // entry.
            btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
            btScalar s = -1;  // entering through the -i face
            if (t0 > t1) {
                std::swap(t0, t1);
                s = 1;
            }
            // The latest entry over the three axes is the real one, and its axis gives the normal.
            if (t0 > enter) {
                enter = t0;
                axis = i;
                sign = s;
            }
            leave = std::min(leave, t1);
            // Leaving one slab before entering another is a miss. A box behind the start has a
            // negative leave, below enter's initial 0.
            if (enter > leave) return true;
        }
        // A ray that starts inside the box does not hit it (it has no face to enter by).
        if (axis < 0 || enter >= cb.m_closestHitFraction) return true;
        btVector3 n(0, 0, 0);
        n[axis] = sign;
        // The normal is rotated into world space here, matching the true passed below. The null
        // shape info makes ChildIndex return -1.
        btCollisionWorld::LocalRayResult r(obj, nullptr, obj->getWorldTransform().getBasis() * n, enter);
        cb.addSingleResult(r, true);
        return true;
    }
};

// Common path of the ray queries: the broadphase finds candidates along the line and hands each to
// ExactBoxRay, which reports to the callback. Zero extents make it a thin ray, not a swept box.
void CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& cb) {
    ExactBoxRay ray(from, to, cb);
    world.getBroadphase()->rayTest(from, to, ray, btVector3(0, 0, 0), btVector3(0, 0, 0));
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    btVector3 from, to;
    float length;
    if (!MakeRay(origin, direction, maxDistance, from, to, length)) return false;
    // Picks up transforms moved since the last step, so the ray meets objects where the scene has
    // them now.
    impl_->Sync(impl_->lastDt);
    ClosestRay cb;
    cb.filter = {layerMask, impl_->HitsTriggers(triggers), 0};
    CastRay(impl_->world, from, to, cb);
    if (!cb.collider) return false;
    FillHit(hit, from, to, length, cb.m_closestHitFraction, cb.normal, cb.collider);
    return true;
}

// Nearest solid hit, skipping triggers and whatever belongs to the ignored body. Unlike Raycast it
// does not call Sync, so it sees the poses the simulation already holds.
bool PhysicsWorld::RaycastSolid(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                const Rigidbody* ignore, RaycastHit* hit) {
    btVector3 from, to;
    float length;
    if (!MakeRay(origin, direction, maxDistance, from, to, length)) return false;
    ClosestRay cb;
    cb.filter = {layerMask, false, ignore ? ignore->serial_ : 0};
    CastRay(impl_->world, from, to, cb);
    if (!cb.collider) return false;
    FillHit(hit, from, to, length, cb.m_closestHitFraction, cb.normal, cb.collider);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    btVector3 from, to;
    float length;
    if (!MakeRay(origin, direction, maxDistance, from, to, length)) return out;
    impl_->Sync(impl_->lastDt);
    AllRay cb;
    cb.filter = {layerMask, impl_->HitsTriggers(triggers), 0};
    CastRay(impl_->world, from, to, cb);
    // Hits arrive in broadphase order, not by distance. The stable sort keeps arrival order for
    // equal fractions.
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const AllRay::Hit& a, const AllRay::Hit& b) { return a.fraction < b.fraction; });
    for (auto& h : cb.hits) {
        RaycastHit r;
        FillHit(&r, from, to, length, h.fraction, h.normal, h.collider);
        out.push_back(r);
    }
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    impl_->Sync(impl_->lastDt);
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe and its sphere live on the stack and are not added to the world; contactTest needs
    // them only for the length of the call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    SphereOverlap cb;
    cb.probe = &probe;
    cb.filter = {layerMask, impl_->HitsTriggers(triggers), 0};
    impl_->world.contactTest(&probe, cb);
    // Ordering by instance id makes the result independent of the order in which Bullet reports
    // contacts.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return cb.found;
}

// --- RaycastHit ------------------------------------------------------------------------------------

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// Prefers the body's transform, so a hit on a child collider yields the moving object as a whole;
// scenery yields the collider's own.
Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    Rigidbody* rb = collider->attachedRigidbody();
    return rb ? rb->transform() : collider->transform();
}
