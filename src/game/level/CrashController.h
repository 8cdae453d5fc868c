#pragma once
// A crash effect on a set piece: the broken part comes loose, its fires light,
// and the piece is removed a second later.
#include "engine/Engine.h"

class CrashController : public Component {
public:
    // --- Settings (scene data) -------------------------------------------------------------------
    // The part that comes loose from its parent (optional).
    Ref<Transform> body;
    // Its children are the fire effects to light.
    Ref<GameObject> fire;
    // Remove this object once the effect has played.
    bool shouldDestroyGameObject = true;

    // --- Operations (scene wiring) ----------------------------------------------------------------
    void Crash();

private:
    Task CrashSequence();
};
