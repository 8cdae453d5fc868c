#pragma once
// Bullet-facing internals shared by the world, the colliders and the bodies.
// Game code never includes this header.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"

// --- Conversions (both sides use the same component layout and rotation algebra) ---------
inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// --- What the pair filter reads from each Bullet object ------------------------------------
// getUserIndex(): these bits; getUserIndex2(): the layer; getUserIndex3(): the serial of
// the body the object belongs to or rides with (0: none). getUserPointer(): the collider
// (for a body, its first solid collider). Every collider's own shape also carries its
// collider as user pointer, which is how compound children are told apart.
enum ProxyBits : int {
    kProxyBody = 1,     // part of, or riding with, a rigid body
    kProxyDynamic = 2,  // part of a non-kinematic body
    kProxyTrigger = 4,
    kProxyEmpty = 8,    // a body without solid colliders: touches nothing
};

// Points closer than this count as touching (Bullet keeps points a little apart too).
inline constexpr float kTouchSlop = 0.01f;

struct OverlapFilter : btOverlapFilterCallback {
    const PhysicsWorldImpl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// One touching point of a collider pair (a has the lower instance id).
struct ContactSample {
    ObjectId lo = 0, hi = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    Vector3 point;
    Vector3 normal;  // from b toward a
    float separation = 0.f;
    float impulse = 0.f;
};

// A pair touching at the end of a step; `first`/`count` index the step's samples.
struct PairRecord {
    ObjectId lo = 0, hi = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    int first = 0;
    int count = 0;
};

enum class ContactPhase : uint8_t { Enter, Stay, Exit };

struct ContactEvent {
    ContactPhase phase;
    PairRecord pair;
};

// An exit owed to `receiver` because `departed` left the simulation.
struct PendingExit {
    Ref<Collider> receiver;
    Ref<Collider> departed;
    bool trigger = false;
};

struct PhysicsWorldImpl {
    PhysicsWorldImpl();
    ~PhysicsWorldImpl();

    // --- Membership --------------------------------------------------------------------------
    void ColliderEnabled(Collider* c);
    void ColliderDisabled(Collider* c);
    void BodyEnabled(Rigidbody* rb);
    void BodyDisabled(Rigidbody* rb);
    void Queue(Collider* c);
    // Takes a collider out of its body or off its own object (pairs are kept).
    void Detach(Collider* c);
    // Ends the pairs of a collider that left, owing exits to the other sides.
    void PurgePairs(Collider* c);
    void Flush();
    void Resolve(Collider* c);
    Rigidbody* FindBody(const Collider* c) const;
    void RebuildBody(Rigidbody* rb);
    // Re-adds an object so the pair filter sees its new flags or layer.
    void Refilter(btCollisionObject* obj);
    void ReaddBody(Rigidbody* rb);
    void ResetMembers();

    // --- Stepping ---------------------------------------------------------------------------------
    void Sync(float dt);
    void SyncBody(Rigidbody* rb, float dt);
    void SyncStandalone(Collider* c);
    void WriteBack();
    void GatherContacts();
    void Deliver();
    void DeliverSide(Collider* self, Collider* other, ContactPhase phase, bool trigger, const PairRecord* pair,
                     bool selfIsA);
    void Step(float dt);

    // --- Helpers ----------------------------------------------------------------------------------
    bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;
    static Collider* ColliderOf(const btCollisionObject* obj, int childIndex);
    static btTransform PoseOf(const Collider* c);
    static btTransform BodyFrame(const Rigidbody* rb);
    bool HitsTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    }

    // Bullet, in construction order.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    OverlapFilter filter;

    uint32_t layerMask[32];
    bool queriesHitTriggers = true;
    float lastDt = 0.02f;
    uint64_t steps = 0;
    int nextSerial = 1;

    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> standalone;
    std::vector<Ref<Collider>> dirty;
    std::vector<PairRecord> pairs;
    std::vector<PairRecord> nextPairs;
    std::vector<ContactSample> samples;
    std::vector<ContactEvent> events;
    std::vector<PendingExit> pendingExits;
    std::vector<PhysicsStepListener*> listeners;
    bool listenersDirty = false;
    Collision scratch;
};
