#pragma once
// A general-purpose trigger volume: a body with the target tag entering it
// fires OnTrigger. Unless told to keep it, the volume turns its collider off so
// it fires once.
#include <string>

#include "engine/Engine.h"

class Collider;

class TriggerControll : public Component {
public:
    // --- Settings (scene data) ------------------------------------------------------------
    std::string targetTag = "Player";
    Event<> OnTrigger;
    // Fires on every entry instead of once.
    bool keepColliderAfterTrigger = false;

    // --- Moments ------------------------------------------------------------------------
    void OnTriggerEnter(Collider* other) override;

    // --- Operations ---------------------------------------------------------------------
    // Fires without any body (the start confetti does this).
    void InvokeEventManually();

private:
    void Fire();
};
