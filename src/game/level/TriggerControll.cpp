/*
 * Sends both a tagged body's entry and a manual call through Fire.
 */
#include "game/level/TriggerControll.h"

#include "game/level/TriggerTag.h"

void TriggerControll::OnTriggerEnter(Collider* other) {
    if (IsTagged(other, targetTag)) Fire();
}

void TriggerControll::InvokeEventManually() { Fire(); }

void TriggerControll::Fire() {
    // A manual call spends the volume too, unless the keep flag is set.
    if (!keepColliderAfterTrigger)
        if (auto* collider = GetComponentInChildren<Collider>()) collider->SetEnabled(false);
    OnTrigger.Invoke();
}
