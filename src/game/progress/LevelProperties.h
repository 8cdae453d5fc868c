#pragma once
// Marks a level's root with its per-environment decoration groups. The groups
// are switched by the scene itself, so the component only carries the refs.
#include "engine/Engine.h"

class LevelProperties : public Component {
public:
    // --- Decoration groups (scene data) ----------------------------------------------
    Ref<GameObject> Space;
    Ref<GameObject> Mountain;
    Ref<GameObject> Mountan2;
    Ref<GameObject> City;
    Ref<GameObject> OtherPorps;

    // --- Operations --------------------------------------------------------------------
    // Kept for the scenes that call it; the environment's look is set elsewhere.
    void SetUpEnv(int env);
};
