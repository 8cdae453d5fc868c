#pragma once
// A checkpoint of the course. Passing it moves the respawn point here and
// arms the next checkpoint of the chain; each checkpoint fires once, so the
// respawn point only ever moves forward along the chain.
#include "engine/Engine.h"

class Collider;

class CheckPointController : public Component {
public:
    // --- Settings (scene data) ------------------------------------------------------------
    // The following checkpoint, shown and armed when this one is passed; optional.
    Ref<GameObject> NextCheckPoint;
    // The checkpoint effect, taken from the gameplay canvas at the first frame.
    Ref<GameObject> checkPointParticles;

    // --- Moments ------------------------------------------------------------------------
    // Takes the effect object and hides the checkpoint's first child.
    void Start() override;
    void OnTriggerEnter(Collider* other) override;
};
