#pragma once
// The physics simulation: a Bullet world stepped once per fixed step (one Bullet
// substep of exactly the fixed delta), the layer collision matrix, the queries
// and the delivery of contact events.
//
// Finding the world: create one PhysicsWorld after the Engine; it joins the
// current engine's frame as a system and is PhysicsWorld::Instance() until it
// is destroyed. Colliders and rigid bodies join it when they are enabled. One
// enabled while no world exists logs a single warning and stays inert (it
// never joins a world made later); so does everything when the world is
// destroyed before the scene.
//
// One fixed step: FixedUpdate of every component (the engine), then here:
//   1. membership changes (new colliders and bodies) and transform moves are
//      applied (a moved transform teleports its body; kinematic bodies get the
//      pose as a target and push what they meet);
//   2. pre-step listeners (vehicle wheels apply their forces);
//   3. the Bullet step;
//   4. poses of moving bodies are written back to their transforms;
//   5. post-step listeners (vehicle speed and ground state);
//   6. contact events, in a stable order.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"
#include "engine/time/Engine.h"

class Collider;
class Rigidbody;
struct PhysicsWorldImpl;

// Work that must run inside the physics step, around the Bullet step.
class PhysicsStepListener {
public:
    virtual ~PhysicsStepListener() = default;
    // After transforms were synced into the simulation, before it advances.
    virtual void OnPhysicsPreStep(float dt) { (void)dt; }
    // After poses were written back, before contact events are delivered.
    virtual void OnPhysicsPostStep(float dt) { (void)dt; }
};

class PhysicsWorld : public EngineSystem {
public:
    // Joins the current engine (if any) and becomes Instance().
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current world; nullptr when none exists.
    static PhysicsWorld* Instance() { return instance_; }

    // --- Settings -----------------------------------------------------------------------
    Vector3 gravity() const;
    // Applies to every body that uses gravity (default (0, -9.81, 0)).
    void SetGravity(const Vector3& gravity);
    // Layer collision matrix: ignored pairs neither collide nor send events.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    // Mask of the layers that `layer` collides with.
    int GetLayerCollisionMask(int layer) const;
    // Whether queries with QueryTriggerInteraction::UseGlobal report triggers (default true).
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);

    // --- Stepping -----------------------------------------------------------------------
    // One fixed step of `dt` seconds (called by the engine after FixedUpdate).
    void FixedStep(float dt) override;
    // Applies pending colliders, bodies and transform moves now (queries do this first).
    void SyncTransforms();
    // Fixed steps simulated so far.
    uint64_t stepCount() const;

    // --- Queries (see Physics.h for the overloads game code uses) ------------------------
    // Nearest hit along `direction` within `maxDistance`; false when nothing is hit.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers);
    // Colliders touching or inside the sphere, in creation order.
    std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);
    // Nearest solid hit, skipping triggers and the colliders of `ignore`; no sync
    // (for code running inside the step, such as wheels).
    bool RaycastSolid(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      const Rigidbody* ignore, RaycastHit* hit);

    // --- Step listeners ------------------------------------------------------------------
    // Called in the order they were added; removal is safe from inside a call.
    void AddStepListener(PhysicsStepListener* listener);
    void RemoveStepListener(PhysicsStepListener* listener);

    // --- Facts --------------------------------------------------------------------------
    // Rigid bodies and colliders currently in the simulation.
    int bodyCount() const;
    int colliderCount() const;

    // Logs that a collider or body was enabled with no world (once until a world exists).
    static void WarnNoWorld();

private:
    friend class Collider;
    friend class Rigidbody;
    std::unique_ptr<PhysicsWorldImpl> impl_;
    Engine* engine_ = nullptr;
    static PhysicsWorld* instance_;
    static bool warnedNoWorld_;
};
