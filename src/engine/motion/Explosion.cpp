/*
 * Collects the bodies around the object first, then pushes them, plays the particle systems and
 * raises onExplode, so listeners run once the push has been requested. A positive destroyAfter
 * finally schedules the object's removal.
 */
#include "engine/motion/Explosion.h"

#include <algorithm>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void Explosion::Start() {
    if (explodeOnStart) Explode();
}

int Explosion::Explode() {
    const Vector3 centre = transform()->position();
    // A body with several colliders in range is pushed once.
    std::vector<Rigidbody*> bodies;
    // Colliders without a body and kinematic bodies are passed over and not counted; a crate with
    // three colliders in range adds 1 to the result.
    for (Collider* c : Physics::OverlapSphere(centre, radius, layerMask, QueryTriggerInteraction::Ignore))
        if (Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic() &&
                                                    std::find(bodies.begin(), bodies.end(), rb) == bodies.end())
            bodies.push_back(rb);
    for (Rigidbody* rb : bodies) rb->AddExplosionForce(explosionForce, centre, radius, upwardsModifier, forceMode);

    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>()) ps->Play();
    onExplode.Invoke(centre);
    if (destroyAfter > 0.f) Object::Destroy(gameObject(), destroyAfter);
    return static_cast<int>(bodies.size());
}
