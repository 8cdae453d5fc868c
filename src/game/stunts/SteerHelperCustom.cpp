/*
 * Each physics step casts a ray from the car and refreshes onGround. A miss starts the Watch
 * coroutine and a hit stops it. GroundHelper links the two: while it is set, no second watch
 * starts.
 */
#include "game/stunts/SteerHelperCustom.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/MainScript.h"

bool SteerHelperCustom::GroundBelow() const {
    const Rigidbody* own = GetComponentInParent<Rigidbody>();
    const Transform* t = transform();
    // The ray starts inside the car: its own colliders are not ground.
    for (const RaycastHit& hit : Physics::RaycastAll(t->position(), -t->up(), kGroundReach)) {
        if (!hit.collider) continue;
        if (own && hit.collider->attachedRigidbody() == own) continue;
        return true;
    }
    return false;
}

void SteerHelperCustom::FixedUpdate() {
    onGround = GroundBelow();
    if (onGround) {
        EndWatch();
        return;
    }
    if (!GroundHelper) GroundHelper = StartCoroutine(Watch());
}

void SteerHelperCustom::OnDisable() { EndWatch(); }

void SteerHelperCustom::EndWatch() {
    if (GroundHelper) StopCoroutine(GroundHelper);
    // An empty handle lets the next airborne spell start a new watch from zero.
    GroundHelper = {};
}

// Counts whole seconds of scaled time in the air.
Task SteerHelperCustom::Watch() {
    int c = 0;
    while (!onGround) {
        // With Threshold 5, five one-second waits pass before the jump check, which is made once.
        if (c < Threshold) {
            co_await WaitForSeconds(1.f);
            ++c;
            continue;
        }
        MainScript* main = MainScript::Instance();
        if (main && !main->IsJumping) main->ReSpawnByVideo();
        onGround = true;
        co_return;
    }
}
