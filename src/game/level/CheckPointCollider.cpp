/*
 * Spends a respawn chance through the manager when the player enters; Collied blocks repeats until
 * exit, even if no manager was there.
 */
#include "game/level/CheckPointCollider.h"

#include "game/level/CheckPointManager.h"
#include "game/level/TriggerTag.h"

void CheckPointCollider::OnTriggerEnter(Collider* other) {
    if (!IsTagged(other, "Player") || Collied) return;
    if (CheckPointManager* manager = CheckPointManager::Instance) manager->UpdateChances();
    Collied = true;
}

void CheckPointCollider::OnTriggerExit(Collider* other) {
    if (IsTagged(other, "Player") && Collied) Collied = false;
}
