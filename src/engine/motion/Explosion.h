#pragma once
// A blast: Explode() pushes every rigid body within `radius` away from this
// object's position, strongest at the centre and fading to nothing at the edge,
// with a lift so debris flies up as well as out. Detonates on command (or by
// itself on its first frame), plays a particle system on the object if it has one,
// and may remove its object once the effect is over.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

class Explosion : public Component {
public:
    // --- Settings (per effect) ----------------------------------------------------------------
    float explosionForce = 500.f;
    float radius = 8.f;
    // Lifts the push's origin below the centre, so bodies are thrown upward too.
    float upwardsModifier = 1.f;
    ForceMode forceMode = ForceMode::Impulse;
    int layerMask = Physics::AllLayers;
    bool explodeOnStart = false;
    // Seconds after the blast to destroy this object (0 keeps it).
    float destroyAfter = 0.f;

    // --- Events ----------------------------------------------------------------------------------
    // Raised at each blast with its centre (sound, camera shake, more effects).
    Event<Vector3> onExplode;

    // --- Control -----------------------------------------------------------------------------------
    // Detonates now; returns how many bodies were pushed.
    int Explode();

    void Start() override;
};
