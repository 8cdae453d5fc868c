#pragma once
// An object that carries its sound across scene loads until the player is back
// in the main menu (scene 2), where it is destroyed.
#include "engine/Engine.h"

class MusicWithScene : public Component {
public:
    // --- Moments ------------------------------------------------------------------------
    // Marks the object to survive scene loads.
    void Awake() override;
    // Listens for scene loads while enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSceneLoaded(const Scene& scene);
    Event<Scene>::Scoped listening_;
};
