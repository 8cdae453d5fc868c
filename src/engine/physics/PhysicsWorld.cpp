/*
 * Runs a Bullet simulation for the scene's colliders and rigid bodies and turns its contacts into
 * enter, stay and exit callbacks. Colliders wait in a dirty queue until Flush gives them a home:
 * the compound shape of the nearest enabled body, or a collision object of their own for triggers
 * and for solids without a body. A step pushes Transform changes into Bullet, simulates, writes
 * moving bodies back and then compares the touching pairs with those of the step before. The pair
 * filter reads flags, layer and body serial from the objects' user indices, so these are set
 * before an object is added.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/GameObject.h"

PhysicsWorld* PhysicsWorld::instance_ = nullptr;
bool PhysicsWorld::warnedNoWorld_ = false;

// Warns once per gap between worlds: the PhysicsWorld constructor clears the flag, so losing that
// world later can warn again.
void PhysicsWorld::WarnNoWorld() {
    if (warnedNoWorld_) return;
    warnedNoWorld_ = true;
    Log::Warning("Physics: no PhysicsWorld exists; colliders and rigid bodies stay inert");
}

// --- The pair filter -------------------------------------------------------------------------

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    return impl->ShouldPair(static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                            static_cast<const btCollisionObject*>(proxy1->m_clientObject));
}

// Bullet asks this when two bounds begin to overlap, and the answer stays with the pair. Any
// change to the flags, layer or serial read here therefore needs a re-add (ReaddBody or Refilter)
// to take effect.
bool PhysicsWorldImpl::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
    const int fa = a->getUserIndex(), fb = b->getUserIndex();
    const int any = fa | fb;
    // Static scenery never meets static scenery; that keeps a course of hundreds of
    // pieces out of the narrow phase.
    if (!(any & kProxyBody)) return false;
    if (any & kProxyEmpty) return false;
    // Resolve gives objects without a body serial 0, so 0 must not count as a match; otherwise all
    // of them would look like parts of one body.
    const int sa = a->getUserIndex3();
    if (sa != 0 && sa == b->getUserIndex3()) return false;  // parts of one body
    const int la = a->getUserIndex2(), lb = b->getUserIndex2();
    // Row la, bit lb: for layers 3 and 5 this tests bit 5 of layerMask[3]. Reading one row is
    // enough because IgnoreLayerCollision writes both. The & 31 keeps index and shift in range.
    if (!((layerMask[la & 31] >> (lb & 31)) & 1u)) return false;
    // Two solids push each other only when one of them is dynamic.
    if (!(any & kProxyTrigger) && !(any & kProxyDynamic)) return false;
    return true;
}

// --- Construction -------------------------------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl()
    : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    // With forced updates off, Bullet refreshes bounds only for active objects. Code that moves a
    // sleeping object must call updateSingleAabb, or the broadphase goes on using the old place.
    world.setGravity(btVector3(0, -9.81f, 0));
    // Static scenery sleeps and is refreshed by hand when its transform moves.
    world.setForceUpdateAllAabbs(false);
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // All bits set means that every layer meets every other until IgnoreLayerCollision clears a
    // bit.
    std::fill(std::begin(layerMask), std::end(layerMask), 0xffffffffu);
}

// Walks from the end so that the index stays valid while the array shrinks.
PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Leave nothing of ours inside the Bullet world that is about to go.
    for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
        world.removeCollisionObject(world.getCollisionObjectArray()[i]);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>()) {
    if (instance_) Log::Warning("A second PhysicsWorld was created; it replaces the first as current");
    instance_ = this;
    warnedNoWorld_ = false;
    engine_ = Engine::Instance();
    if (engine_) engine_->AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
    // Must run while impl_ is still alive: colliders and bodies hold raw pointers to it, and
    // Bullet holds raw pointers to their objects and shapes.
    impl_->ResetMembers();
    if (engine_ && Engine::Instance() == engine_) engine_->RemoveSystem(this);
    // A world that was already replaced leaves the newer one as current.
    if (instance_ == this) instance_ = nullptr;
}

void PhysicsWorldImpl::ResetMembers() {
    // The scene may outlive the world: every member forgets it and stays inert.
    for (Rigidbody* rb : bodies) {
        for (Collider* c : rb->colliders_) {
            c->home_ = Collider::Home::None;
            c->body_ = nullptr;
            c->world_ = nullptr;
        }
        rb->colliders_.clear();
        rb->triggers_.clear();
        world.removeRigidBody(rb->body_.get());
        rb->inWorld_ = false;
        rb->world_ = nullptr;
    }
    for (Collider* c : standalone) {
        world.removeCollisionObject(c->object_.get());
        c->home_ = Collider::Home::None;
        c->body_ = nullptr;
        c->world_ = nullptr;
    }
    // Queued colliders may have no home yet and so be missing from both lists above. Their queued_
    // flag has to be cleared too, or Queue in a later world would return at once and they would
    // never be placed.
    for (auto& r : dirty)
        if (Collider* c = r.get()) {
            c->world_ = nullptr;
            c->queued_ = false;
        }
    bodies.clear();
    standalone.clear();
    dirty.clear();
    pairs.clear();
    pendingExits.clear();
    listeners.clear();
}

// --- Settings -------------------------------------------------------------------------------------

Vector3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }

// Bullet keeps a gravity value per body, and a sleeping body would not react to a new one, so each
// dynamic body that uses gravity is given it and woken.
void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->world.setGravity(ToBt(g));
    for (Rigidbody* rb : impl_->bodies)
        if (rb->useGravity_ && !rb->isKinematic_) {
            rb->body_->setGravity(ToBt(g));
            rb->body_->activate();
        }
}

// Keeps the matrix symmetric: ignoring layers 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
// Layers outside 0-31 are refused, since they would index past the table.
void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Warning("IgnoreLayerCollision: layers must be 0-31");
        return;
    }
    PhysicsWorldImpl& w = *impl_;
    const uint32_t b1 = 1u << layer1, b2 = 1u << layer2;
    // A set bit means "collide", so the stored value is the inverse of `ignore`. Leaving early
    // when nothing changes avoids re-adding every object of both layers.
    const bool was = !((w.layerMask[layer1] >> layer2) & 1u);
    if (was == ignore) return;
    if (ignore) {
        w.layerMask[layer1] &= ~b2;
        w.layerMask[layer2] &= ~b1;
    } else {
        w.layerMask[layer1] |= b2;
        w.layerMask[layer2] |= b1;
    }
    // Pairs already made were approved under the old matrix: re-add the objects of
    // both layers so the filter judges them again.
    for (Rigidbody* rb : std::vector<Rigidbody*>(w.bodies)) {
        int l = rb->body_->getUserIndex2();
        if (l == layer1 || l == layer2) w.ReaddBody(rb);
    }
    for (Collider* c : std::vector<Collider*>(w.standalone)) {
        int l = c->object_->getUserIndex2();
        if (l == layer1 || l == layer2) w.Refilter(c->object_.get());
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !((impl_->layerMask[layer1] >> layer2) & 1u);
}

// Bit n is set when the layer meets layer n. A layer that ignores nothing yields -1 as a signed
// int; an invalid layer yields 0.
int PhysicsWorld::GetLayerCollisionMask(int layer) const {
    if (layer < 0 || layer > 31) return 0;
    return static_cast<int>(impl_->layerMask[layer]);
}

bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }

uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

// Triggers that ride with a body are in both triggers_ and standalone, so only the latter is
// counted. Colliders still waiting for a flush are in neither list and do not count yet.
int PhysicsWorld::colliderCount() const {
    int n = static_cast<int>(impl_->standalone.size());
    for (Rigidbody* rb : impl_->bodies) n += static_cast<int>(rb->colliders_.size());
    return n;
}

// --- Step listeners ---------------------------------------------------------------------------------

void PhysicsWorld::AddStepListener(PhysicsStepListener* listener) {
    auto& l = impl_->listeners;
    if (std::find(l.begin(), l.end(), listener) == l.end()) l.push_back(listener);
}

// Blanks the slot instead of erasing it, because a listener may remove itself or another while
// Step walks the list by index. Step skips null slots and erases them after its post-step calls.
void PhysicsWorld::RemoveStepListener(PhysicsStepListener* listener) {
    for (auto& p : impl_->listeners)
        if (p == listener) {
            p = nullptr;
            impl_->listenersDirty = true;
        }
}

// --- Membership -----------------------------------------------------------------------------------

void PhysicsWorldImpl::Queue(Collider* c) {
    // The flag keeps a collider from being in the queue twice; Flush clears it just before
    // resolving, so a later change can queue it again.
    if (c->queued_) return;
    c->queued_ = true;
    dirty.emplace_back(c);
}

// Only marks the collider as a member. It has no shape in Bullet until the next Flush, so several
// changes before a step cost one placement.
void PhysicsWorldImpl::ColliderEnabled(Collider* c) {
    c->world_ = this;
    Queue(c);
}

// Leaves Bullet at once instead of waiting for a flush, and PurgePairs records the exits owed to
// whatever it was touching. Clearing world_ last makes Flush skip an entry that is still queued.
void PhysicsWorldImpl::ColliderDisabled(Collider* c) {
    Detach(c);
    PurgePairs(c);
    c->world_ = nullptr;
}

// Takes the collider out of its present home but keeps its shape and world_, so Resolve can place
// it again. Pairs are left alone: a mere change of home must not raise an exit.
void PhysicsWorldImpl::Detach(Collider* c) {
    if (c->home_ == Collider::Home::Standalone) {
        world.removeCollisionObject(c->object_.get());
        std::erase(standalone, c);
        if (c->body_) std::erase(c->body_->triggers_, c);
    } else if (c->home_ == Collider::Home::Body) {
        Rigidbody* rb = c->body_;
        rb->compound_->removeChildShape(c->shape_.get());
        std::erase(rb->colliders_, c);
        // Bullet fills the gap with the last child, so the compound's order may differ from
        // colliders_ until RebuildBody lays it out afresh. The mass centre and inertia are out of
        // date as well.
        rb->massDirty_ = true;
        rb->body_->activate();
    }
    c->home_ = Collider::Home::None;
    c->body_ = nullptr;
}

// Drops every pair with this collider and owes an exit to the other side only. Survivors are moved
// down in place and stay sorted, which the merge in GatherContacts needs. With pairs (1,2), (1,5),
// (2,5), purging 2 leaves (1,5) and owes exits to 1 and 5.
void PhysicsWorldImpl::PurgePairs(Collider* c) {
    size_t w = 0;
    for (size_t r = 0; r < pairs.size(); ++r) {
        PairRecord& p = pairs[r];
        if (p.a == c || p.b == c) {
            Collider* other = p.a == c ? p.b : p.a;
            if (other != c) pendingExits.push_back({Ref<Collider>(other), Ref<Collider>(c), p.trigger});
            continue;
        }
        pairs[w++] = p;
    }
    pairs.resize(w);
}

void PhysicsWorldImpl::BodyEnabled(Rigidbody* rb) {
    rb->world_ = this;
    // The serial is given once and survives disabling; 0 stands for "none yet" here and for "no
    // body" in the pair filter.
    if (rb->serial_ == 0) rb->serial_ = nextSerial++;
    rb->syncedLayer_ = rb->gameObject()->layer();
    btRigidBody* body = rb->body_.get();
    body->setUserIndex2(rb->syncedLayer_);
    body->setUserIndex3(rb->serial_);
    RebuildBody(rb);  // pose, mass and filter bits, before Bullet sees the body
    // Group and mask have all bits set because the filter callback takes the place of Bullet's own
    // group test.
    world.addRigidBody(body, -1, -1);
    if (rb->isKinematic_) {
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body->forceActivationState(ACTIVE_TAG);
        // BodyDisabled saved these, so a body that is switched off and on carries on with its old
        // motion.
        body->setLinearVelocity(ToBt(rb->velocity_));
        body->setAngularVelocity(ToBt(rb->angularVelocity_));
    }
    rb->inWorld_ = true;
    bodies.push_back(rb);
    // Colliders already on the object and its children join the new body.
    for (Collider* c : rb->GetComponentsInChildren<Collider>())
        if (c->world_ == this) Queue(c);
}

void PhysicsWorldImpl::BodyDisabled(Rigidbody* rb) {
    rb->velocity_ = FromBt(rb->body_->getLinearVelocity());
    rb->angularVelocity_ = FromBt(rb->body_->getAngularVelocity());
    world.removeRigidBody(rb->body_.get());
    // Its colliders wait for a new home at the next flush (static scenery, or an
    // outer body); pairs stay, so a collider that is still there keeps touching.
    for (Collider* c : std::vector<Collider*>(rb->colliders_)) {
        rb->compound_->removeChildShape(c->shape_.get());
        c->home_ = Collider::Home::None;
        c->body_ = nullptr;
        if (c->world_ == this) Queue(c);
    }
    // Loops over a copy because Detach erases from triggers_. These colliders own a collision
    // object in the world, so they need the full Detach rather than just losing a child shape.
    for (Collider* c : std::vector<Collider*>(rb->triggers_)) {
        Detach(c);
        if (c->world_ == this) Queue(c);
    }
    rb->colliders_.clear();
    rb->triggers_.clear();
    std::erase(bodies, rb);
    rb->inWorld_ = false;
    rb->world_ = nullptr;
}

// Climbs from the collider's own object to the root and takes the first body in this world, so the
// nearest one wins. Disabled bodies have inWorld_ false and are passed over, which lets an outer
// body take their colliders.
Rigidbody* PhysicsWorldImpl::FindBody(const Collider* c) const {
    for (const Transform* t = c->transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>())
            if (rb->inWorld_ && rb->world_ == this) return rb;
    return nullptr;
}

void PhysicsWorldImpl::Flush() {
    while (!dirty.empty()) {
        // Works on a moved-out batch, so anything queued meanwhile lands in `dirty` and gets
        // another pass instead of upsetting this loop.
        auto batch = std::move(dirty);
        dirty.clear();
        for (auto& r : batch) {
            Collider* c = r.get();
            if (!c) continue;
            c->queued_ = false;
            if (c->world_ != this || !c->isActiveAndEnabled()) continue;
            Resolve(c);
        }
    }
    // Masses wait until all colliders are placed: a body that gains ten colliders is rebuilt once,
    // not ten times.
    for (Rigidbody* rb : bodies)
        if (rb->massDirty_) RebuildBody(rb);
}

// Chooses the home: solids with a body above them join its compound, and triggers and bodiless
// solids stand alone. Scale is built into the shape, so a new scale needs a new shape even when
// the home is unchanged.
void PhysicsWorldImpl::Resolve(Collider* c) {
    Rigidbody* rb = FindBody(c);
    const Collider::Home want = (!c->isTrigger_ && rb) ? Collider::Home::Body : Collider::Home::Standalone;
    const Vector3 scale = c->transform()->lossyScale();
    const bool needsShape = !c->shape_ || !(scale == c->builtScale_);
    if (c->home_ == want && c->body_ == rb && !needsShape) return;
    // Has to come before the shape is replaced, since the compound or collision object still
    // points at the old one. It also resets body_, which is why body_ is set again below.
    Detach(c);
    if (needsShape) {
        c->shape_ = c->BuildShape(scale);
        c->shape_->setUserPointer(c);
        c->builtScale_ = scale;
    }
    c->syncedStamp_ = c->transform()->changeStamp();
    c->syncedLayer_ = c->gameObject()->layer();
    c->body_ = rb;
    if (want == Collider::Home::Body) {
        c->home_ = Collider::Home::Body;
        rb->colliders_.push_back(c);
        // Placed in the compound by RebuildBody, which orders children as colliders_.
        rb->compound_->addChildShape(btTransform::getIdentity(), c->shape_.get());
        rb->massDirty_ = true;
        rb->body_->activate();
        return;
    }
    c->home_ = Collider::Home::Standalone;
    if (!c->object_) c->object_ = std::make_unique<btCollisionObject>();
    btCollisionObject* obj = c->object_.get();
    obj->setCollisionShape(c->shape_.get());
    obj->setWorldTransform(PoseOf(c));
    obj->setUserPointer(c);
    obj->setFriction(c->friction_);
    obj->setRestitution(c->bounciness_);
    int flags = 0;
    if (c->isTrigger_) flags |= kProxyTrigger;
    int cf = btCollisionObject::CF_STATIC_OBJECT;
    if (c->isTrigger_) cf |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Carrying kProxyBody lets this trigger pair with static scenery, which ShouldPair refuses to
    // a trigger without a body. The serial set below keeps it from reporting the colliders of its
    // own body.
    if (rb) {
        // A trigger riding with a body: moved by hand each step like a kinematic object.
        flags |= kProxyBody;
        cf = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rb->triggers_.push_back(c);
    }
    obj->setCollisionFlags(cf);
    obj->setUserIndex(flags);
    obj->setUserIndex2(c->syncedLayer_);
    obj->setUserIndex3(rb ? rb->serial_ : 0);
    world.addCollisionObject(obj, -1, -1);
    // Bullet skips a pair when both objects are inactive, so a riding trigger must stay awake to
    // notice sleeping scenery.
    if (rb)
        obj->forceActivationState(DISABLE_DEACTIVATION);
    else
        obj->forceActivationState(ISLAND_SLEEPING);
    standalone.push_back(c);
}

// Recomputes what depends on the set of colliders: mass centre, child poses, inertia, filter flags
// and sweep settings. BodyEnabled calls it before the body is in the world, so the last block,
// which touches the world, is skipped then.
void PhysicsWorldImpl::RebuildBody(Rigidbody* rb) {
    rb->massDirty_ = false;
    Transform* t = rb->transform();
    if (!rb->comManual_) {
        // Volume-weighted centre of the solid colliders, in the body's local space.
        Vector3 sum;
        float total = 0.f;
        for (Collider* c : rb->colliders_) {
            // The floor keeps `total` above zero even for flat shapes. Volumes 1 at x = 0 and 3 at
            // x = 4 give a centre of 12 / 4 = 3.
            float v = std::max(c->Volume(c->builtScale_), 1e-6f);
            sum += t->InverseTransformPoint(c->transform()->TransformPoint(c->ShapeCenter())) * v;
            total += v;
        }
        rb->com_ = total > 0.f ? sum / total : Vector3::zero();
    }
    rb->comScale_ = t->lossyScale();
    // Bullet puts a body's origin at its centre of mass, so the body sits at com_ and not at the
    // Transform's position, and each child is placed relative to that frame.
    const btTransform frame = BodyFrame(rb);
    const btTransform inv = frame.inverse();
    btCompoundShape* compound = rb->compound_.get();
    while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
    for (Collider* c : rb->colliders_) {
        compound->addChildShape(inv * PoseOf(c), c->shape_.get());
        c->syncedStamp_ = c->transform()->changeStamp();
    }
    btRigidBody* body = rb->body_.get();
    body->setWorldTransform(frame);
    body->setInterpolationWorldTransform(frame);
    rb->syncedStamp_ = t->changeStamp();

    const bool dynamic = !rb->isKinematic_;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        // Zero inertia would make Bullet treat the body as unable to turn, so a body without
        // colliders gets a stand-by value: mass 2 gives 0.2 on each axis.
        if (rb->colliders_.empty())
            inertia.setValue(0.1f * rb->mass_, 0.1f * rb->mass_, 0.1f * rb->mass_);
        else
            compound->calculateLocalInertia(rb->mass_, inertia);
    }
    body->setMassProps(dynamic ? rb->mass_ : 0.f, inertia);
    body->updateInertiaTensor();

    int flags = kProxyBody;
    if (dynamic) flags |= kProxyDynamic;
    if (rb->colliders_.empty()) flags |= kProxyEmpty;
    // The pair filter reads these flags, so pairs must be judged again if they changed, as when
    // the first collider arrives and kProxyEmpty goes. The new flags are stored before ReaddBody
    // runs.
    const bool refilter = flags != body->getUserIndex();
    body->setUserIndex(flags);
    body->setUserPointer(rb->colliders_.empty() ? nullptr : rb->colliders_.front());
    if (!rb->colliders_.empty()) {
        // Bullet reads friction and restitution from the body and not from its child shapes, so
        // the first collider speaks for them all.
        body->setFriction(rb->colliders_.front()->friction_);
        body->setRestitution(rb->colliders_.front()->bounciness_);
    }
    // Sweep fast bodies (when asked) so they do not pass through thin pieces in one step.
    if (rb->detection_ == CollisionDetectionMode::Continuous && !rb->colliders_.empty()) {
        btVector3 lo, hi;
        compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = hi - lo;
        // For bounds of 0.2 x 1 x 1 the smallest side is 0.2: sweeping starts once a step moves
        // the body more than 0.1, with a sphere of radius 0.08. The 0.05 floor stops thin shapes
        // from bringing both values near zero.
        float smallest = std::max(0.05f, std::min(ext.x(), std::min(ext.y(), ext.z())));
        body->setCcdMotionThreshold(smallest * 0.5f);
        body->setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        body->setCcdMotionThreshold(0.f);
    }
    if (rb->inWorld_) {
        if (refilter) ReaddBody(rb);
        world.updateSingleAabb(body);
        body->activate();
    }
}

// Removing and adding makes the broadphase find the body's pairs anew, so ShouldPair is asked
// again. The velocities are saved and put back so that the motion goes on.
void PhysicsWorldImpl::ReaddBody(Rigidbody* rb) {
    btRigidBody* body = rb->body_.get();
    const btVector3 v = body->getLinearVelocity(), w = body->getAngularVelocity();
    world.removeRigidBody(body);
    world.addRigidBody(body, -1, -1);
    body->setLinearVelocity(v);
    body->setAngularVelocity(w);
    body->forceActivationState(rb->isKinematic_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    // Adding a body makes Bullet hand it the world's gravity, so it is taken away again here.
    if (!rb->useGravity_ || rb->isKinematic_) body->setGravity(btVector3(0, 0, 0));
}

// Same purpose as ReaddBody, for standalone objects. Restoring the state keeps scenery asleep and
// riding triggers awake.
void PhysicsWorldImpl::Refilter(btCollisionObject* obj) {
    const int state = obj->getActivationState();
    world.removeCollisionObject(obj);
    world.addCollisionObject(obj, -1, -1);
    obj->forceActivationState(state);
}

// --- Poses -------------------------------------------------------------------------------------------

btTransform PhysicsWorldImpl::PoseOf(const Collider* c) {
    // The pose holds only rotation and position; the scale is already in the shape, and applies
    // here only to the offset of the shape's centre.
    const Transform* t = c->transform();
    return ToBt(t->TransformPoint(c->ShapeCenter()), t->rotation());
}

btTransform PhysicsWorldImpl::BodyFrame(const Rigidbody* rb) {
    const Transform* t = rb->transform();
    return ToBt(t->TransformPoint(rb->com_), t->rotation());
}

// For a compound the contact's child index picks the collider; an index out of range yields null,
// which GatherContacts skips. For other shapes the index is ignored.
Collider* PhysicsWorldImpl::ColliderOf(const btCollisionObject* obj, int childIndex) {
    const btCollisionShape* shape = obj->getCollisionShape();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

// --- Stepping -----------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() { impl_->Sync(impl_->lastDt); }

void PhysicsWorldImpl::Sync(float dt) {
    Flush();
    for (Rigidbody* rb : bodies) SyncBody(rb, dt);
    for (size_t i = 0; i < standalone.size(); ++i) SyncStandalone(standalone[i]);
    // Scale or layer changes found above are applied at once.
    if (!dirty.empty()) Flush();
}

void PhysicsWorldImpl::SyncBody(Rigidbody* rb, float dt) {
    btRigidBody* body = rb->body_.get();
    Transform* t = rb->transform();
    // Recomputed only when the step length differs from the cached one. With drag 0.5 and dt 0.02,
    // keep is 0.99 and d is 1 - 0.99^50, about 0.395; Bullet's (1 - d)^0.02 then gives 0.99 again.
    // Large drag stops at keep = 0.
    if (rb->dampingDt_ != dt) {
        auto conv = [dt](float drag) {
            // Bullet scales velocity by (1 - d)^dt; pick d so a step scales it by (1 - drag·dt).
            float keep = std::max(0.f, 1.f - drag * dt);
            return 1.f - std::pow(keep, 1.f / dt);
        };
        body->setDamping(conv(rb->drag_), conv(rb->angularDrag_));
        rb->dampingDt_ = dt;
    }
    // WriteBack stores the stamp after its own writes, so a difference here means that something
    // else moved the object, and the body is placed there directly.
    if (t->changeStamp() != rb->syncedStamp_) {
        rb->syncedStamp_ = t->changeStamp();
        if (!(t->lossyScale() == rb->comScale_)) rb->massDirty_ = true;
        btTransform frame = BodyFrame(rb);
        body->setWorldTransform(frame);
        // Bullet derives a kinematic body's velocity from the gap between its interpolation and
        // world transforms. The old interpolation transform is therefore left as it is, so that
        // the move counts as motion.
        if (!rb->isKinematic_) {
            body->setInterpolationWorldTransform(frame);
            body->activate();
        }
        world.updateSingleAabb(body);
    }
    // The target is given to Bullet before the step so that it sees the movement; the Transform
    // itself follows in WriteBack, which also clears the request.
    if (rb->isKinematic_ && (rb->hasMovePosition_ || rb->hasMoveRotation_)) {
        const Vector3 p = rb->hasMovePosition_ ? rb->movePosition_ : t->position();
        const Quaternion q = rb->hasMoveRotation_ ? rb->moveRotation_ : t->rotation();
        body->setWorldTransform(ToBt(p + q * Vector3::Scale(rb->com_, rb->comScale_), q));
    }
    // Children moved within the body (a door, a re-parented part): move their shapes.
    btCompoundShape* compound = rb->compound_.get();
    for (size_t i = 0; i < rb->colliders_.size(); ++i) {
        Collider* c = rb->colliders_[i];
        const Transform* ct = c->transform();
        if (ct->changeStamp() == c->syncedStamp_) continue;
        c->syncedStamp_ = ct->changeStamp();
        if (!(ct->lossyScale() == c->builtScale_)) {
            Detach(c);
            Queue(c);
            // Detach erased entry i, so the next collider now has this index. At i = 0 the
            // unsigned value wraps round and the loop's ++i brings it back to 0.
            --i;
            continue;
        }
        btTransform local = BodyFrame(rb).inverse() * PoseOf(c);
        const btTransform& old = compound->getChildTransform(static_cast<int>(i));
        // A child's stamp also changes when the whole body moves, while its local pose stays the
        // same apart from rounding. The tolerance, about 1e-5 in length, avoids needless updates
        // and keeps resting bodies from being woken.
        if ((local.getOrigin() - old.getOrigin()).length2() > 1e-10f ||
            (local.getRotation() - old.getRotation()).length2() > 1e-10f) {
            compound->updateChildTransform(static_cast<int>(i), local, true);
            body->activate();
        }
    }
    if (rb->gameObject()->layer() != rb->syncedLayer_) {
        rb->syncedLayer_ = rb->gameObject()->layer();
        body->setUserIndex2(rb->syncedLayer_);
        ReaddBody(rb);
    }
    // Kept for DeliverSide: once the step is over the solver has already changed the velocity, and
    // the speed of approach would be lost.
    if (!rb->isKinematic_) rb->preStepVelocity_ = FromBt(body->getLinearVelocity());
}

void PhysicsWorldImpl::SyncStandalone(Collider* c) {
    const Transform* t = c->transform();
    btCollisionObject* obj = c->object_.get();
    if (t->changeStamp() != c->syncedStamp_) {
        c->syncedStamp_ = t->changeStamp();
        if (!(t->lossyScale() == c->builtScale_)) {
            Queue(c);  // rebuilt at the flush that ends this sync
        } else {
            obj->setWorldTransform(PoseOf(c));
            world.updateSingleAabb(obj);
        }
    }
    if (c->gameObject()->layer() != c->syncedLayer_) {
        c->syncedLayer_ = c->gameObject()->layer();
        obj->setUserIndex2(c->syncedLayer_);
        Refilter(obj);
    }
}

void PhysicsWorldImpl::WriteBack() {
    for (Rigidbody* rb : bodies) {
        btRigidBody* body = rb->body_.get();
        Transform* t = rb->transform();
        if (rb->isKinematic_) {
            // Without a requested move there is nothing to write, as the Transform is already the
            // source of a kinematic body's pose.
            if (!rb->hasMovePosition_ && !rb->hasMoveRotation_) continue;
            const Vector3 p = rb->hasMovePosition_ ? rb->movePosition_ : t->position();
            const Quaternion q = rb->hasMoveRotation_ ? rb->moveRotation_ : t->rotation();
            rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
            t->SetPositionAndRotation(p, q);
        } else {
            if (!body->isActive()) continue;
            const btVector3 w = body->getAngularVelocity();
            const float maxW = rb->maxAngularVelocity_;
            // Shortens the spin without changing its axis: 20 rad/s with a limit of 7 is scaled by
            // 0.35.
            if (w.length2() > maxW * maxW) body->setAngularVelocity(w * (maxW / w.length()));
            const btTransform& frame = body->getWorldTransform();
            const Quaternion q = FromBt(frame.getRotation());
            // Undoes BodyFrame: with com_ (0,1,0), scale 2 and no rotation, a frame at y = 5 puts
            // the Transform at y = 3.
            t->SetPositionAndRotation(FromBt(frame.getOrigin()) - q * Vector3::Scale(rb->com_, rb->comScale_), q);
        }
        // Marks our own writes as seen; otherwise the next Sync would take them for outside moves
        // and place the body again. The colliders' stamps are refreshed for the same reason.
        rb->syncedStamp_ = t->changeStamp();
        for (Collider* c : rb->colliders_) c->syncedStamp_ = c->transform()->changeStamp();
    }
}

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }

void PhysicsWorldImpl::Step(float dt) {
    if (dt <= 0.f) return;
    lastDt = dt;
    Sync(dt);
    // The count is fixed for the whole step, so a listener added during a callback gets its first
    // call in the next step, beginning with the pre-step one.
    const size_t n = listeners.size();
    for (size_t i = 0; i < n; ++i)
        if (PhysicsStepListener* l = listeners[i]) l->OnPhysicsPreStep(dt);
    // Exactly one substep of the fixed delta: the simulation counts fixed steps.
    world.stepSimulation(dt, 0, dt);
    WriteBack();
    for (size_t i = 0; i < n && i < listeners.size(); ++i)
        if (PhysicsStepListener* l = listeners[i]) l->OnPhysicsPostStep(dt);
    if (listenersDirty) {
        std::erase(listeners, nullptr);
        listenersDirty = false;
    }
    // Counted before the contact callbacks, so stepCount() there already includes this step.
    // Events go out last, when the Transforms hold the new poses.
    ++steps;
    GatherContacts();
    Deliver();
}

// --- Contact events -----------------------------------------------------------------------------------

void PhysicsWorldImpl::GatherContacts() {
    samples.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool trigger = ((o0->getUserIndex() | o1->getUserIndex()) & kProxyTrigger) != 0;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet also keeps points whose surfaces are still a little apart; those beyond the
            // slop do not count as touching.
            if (pt.getDistance() > kTouchSlop) continue;
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            ContactSample s;
            const Vector3 n = FromBt(pt.m_normalWorldOnB);  // from o1 toward o0
            // The lower instance ID becomes `a`, so a pair has one identity whichever way Bullet
            // orders it. The normal is turned along with it and points from b toward a in both
            // cases.
            if (c0->GetInstanceID() < c1->GetInstanceID()) {
                s.a = c0;
                s.b = c1;
                s.normal = n;
            } else {
                s.a = c1;
                s.b = c0;
                s.normal = -n;
            }
            s.lo = s.a->GetInstanceID();
            s.hi = s.b->GetInstanceID();
            s.trigger = trigger;
            s.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            s.separation = pt.getDistance();
            s.impulse = pt.getAppliedImpulse();
            samples.push_back(s);
            if (trigger) break;  // an overlap needs no contact points
        }
    }
    // One record per collider pair, whatever number of manifolds reported it.
    std::stable_sort(samples.begin(), samples.end(), [](const ContactSample& x, const ContactSample& y) {
        return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi;
    });
    nextPairs.clear();
    for (size_t i = 0; i < samples.size();) {
        size_t j = i;
        while (j < samples.size() && samples[j].lo == samples[i].lo && samples[j].hi == samples[i].hi) ++j;
        PairRecord p;
        p.lo = samples[i].lo;
        p.hi = samples[i].hi;
        p.a = samples[i].a;
        p.b = samples[i].b;
        p.trigger = samples[i].trigger;
        // Records refer to their contacts by position in `samples`: keys (1,2), (1,2), (3,4) give
        // first 0 count 2, then first 2 count 1. The positions hold only until the next gathering.
        p.first = static_cast<int>(i);
        p.count = static_cast<int>(j - i);
        nextPairs.push_back(p);
        i = j;
    }
    // Enter, stay and exit by walking the old and new pair lists together (both sorted).
    events.clear();
    auto before = [](const PairRecord& x, const PairRecord& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; };
    size_t i = 0, j = 0;
    // Old pairs (1,2), (1,5) against new (1,5), (2,3) give Exit for (1,2), Stay for (1,5) and
    // Enter for (2,3). An exit's count is set to 0 because its `first` refers to the samples of an
    // earlier step.
    while (i < pairs.size() || j < nextPairs.size()) {
        if (j == nextPairs.size() || (i < pairs.size() && before(pairs[i], nextPairs[j]))) {
            PairRecord gone = pairs[i++];
            gone.count = 0;
            events.push_back({ContactPhase::Exit, gone});
        } else if (i == pairs.size() || before(nextPairs[j], pairs[i])) {
            events.push_back({ContactPhase::Enter, nextPairs[j++]});
        } else {
            // The same two colliders now touch in another way, as trigger or as solid, so the old
            // kind is ended and the new one begun, each through its own callbacks.
            if (pairs[i].trigger != nextPairs[j].trigger) {
                PairRecord gone = pairs[i];
                gone.count = 0;
                events.push_back({ContactPhase::Exit, gone});
                events.push_back({ContactPhase::Enter, nextPairs[j]});
            } else {
                events.push_back({ContactPhase::Stay, nextPairs[j]});
            }
            ++i;
            ++j;
        }
    }
    pairs.swap(nextPairs);
}

namespace {
bool Gone(const Collider* c) { return c->IsDestroyRequested() || c->gameObject()->IsDestroyRequested(); }

// Calls `fn` on every component of `go` that may receive contact events, and stops
// as soon as a callback deactivated or destroyed the receiver or destroyed `other`.
template <class F>
void ForEachReceiver(GameObject* go, const Collider* other, F&& fn) {
    const auto& comps = go->components();
    // Components added by a callback lie past n and do not get this event. The second test in the
    // loop guards against a list that has become shorter.
    const size_t n = comps.size();
    for (size_t k = 0; k < n && k < comps.size(); ++k) {
        if (!go->activeInHierarchy() || go->IsDestroyRequested() || Gone(other)) return;
        Component* c = comps[k].get();
        if (c->IsDestroyRequested()) continue;
        fn(c);
    }
}
}  // namespace

void PhysicsWorldImpl::DeliverSide(Collider* self, Collider* other, ContactPhase phase, bool trigger,
                                   const PairRecord* pair, bool selfIsA) {
    // Tested for each side anew, since a callback for an earlier event or for the other side may
    // have disabled or destroyed either collider.
    if (!self->inSimulation() || Gone(self) || Gone(other)) return;
    GameObject* own = self->gameObject();
    Rigidbody* rb = self->body_;
    // Null when the body is on the collider's own object, so that its components are not called
    // twice.
    GameObject* bodyObject = rb && rb->gameObject() != own ? rb->gameObject() : nullptr;
    if (trigger) {
        auto call = [&](Component* c) {
            if (phase == ContactPhase::Enter)
                c->OnTriggerEnter(other);
            else if (phase == ContactPhase::Stay)
                c->OnTriggerStay(other);
            else
                c->OnTriggerExit(other);
        };
        ForEachReceiver(own, other, call);
        if (bodyObject) ForEachReceiver(bodyObject, other, call);
        return;
    }
    auto velocityOf = [](const Collider* c) {
        Rigidbody* body = c->attachedRigidbody();
        if (!body) return Vector3::zero();
        // preStepVelocity_ is recorded only for non-kinematic bodies, so a kinematic one is asked
        // for its current velocity.
        return body->isKinematic() ? body->velocity() : body->preStepVelocity_;
    };
    Collision& col = scratch;
    col.collider = other;
    col.rigidbody = other->attachedRigidbody();
    col.gameObject = other->gameObject();
    col.transform = col.rigidbody ? col.rigidbody->transform() : other->transform();
    // Other minus self: a ball moving at +5 along x into a still wall gets -5, and the wall gets
    // +5.
    col.relativeVelocity = velocityOf(other) - velocityOf(self);
    col.impulse = Vector3::zero();
    col.contacts.clear();
    if (pair) {
        for (int k = 0; k < pair->count; ++k) {
            const ContactSample& s = samples[static_cast<size_t>(pair->first + k)];
            // Stored normals point toward a, so they are reversed for b; each side then sees
            // normals and impulse pointing toward itself.
            const Vector3 n = selfIsA ? s.normal : -s.normal;
            col.contacts.push_back({s.point, n, s.separation, self, other});
            col.impulse += n * s.impulse;
        }
    }
    // One record reused for every side: listeners read it during the call only.
    auto call = [&](Component* c) {
        if (phase == ContactPhase::Enter)
            c->OnCollisionEnter(col);
        else if (phase == ContactPhase::Stay)
            c->OnCollisionStay(col);
        else
            c->OnCollisionExit(col);
    };
    ForEachReceiver(own, other, call);
    if (bodyObject) ForEachReceiver(bodyObject, other, call);
}

void PhysicsWorldImpl::Deliver() {
    // Exits owed by colliders that left since the last step come first: they happened first.
    auto exits = std::move(pendingExits);
    pendingExits.clear();
    for (auto& e : exits) {
        Collider* receiver = e.receiver.get();
        Collider* departed = e.departed.get();
        // Only the collider that stayed is told. There is no pair record, so an exit from a solid
        // carries no contacts and zero impulse.
        if (receiver && departed) DeliverSide(receiver, departed, ContactPhase::Exit, e.trigger, nullptr, true);
    }
    // A callback may start another step's worth of changes; deliver from a private copy.
    auto list = std::move(events);
    events.clear();
    for (const ContactEvent& ev : list) {
        const PairRecord* pair = ev.phase == ContactPhase::Exit ? nullptr : &ev.pair;
        DeliverSide(ev.pair.a, ev.pair.b, ev.phase, ev.pair.trigger, pair, true);
        DeliverSide(ev.pair.b, ev.pair.a, ev.phase, ev.pair.trigger, pair, false);
    }
    // Hands the buffer back so that its storage can be used again; GatherContacts clears the
    // contents first.
    events = std::move(list);
}
