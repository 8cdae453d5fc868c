/*
 * Relies on IsTagged, so a tagged car's child colliders count too.
 */
#include "game/level/TriggerEventHandler.h"

#include "game/level/TriggerTag.h"

void TriggerEventHandler::OnTriggerEnter(Collider* other) {
    if (IsTagged(other, tagToCheck)) eventToInvoke.Invoke();
}
