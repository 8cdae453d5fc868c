/*
 * Fires a scene-wired event by its index; a negative or too large index logs a warning and
 * returns.
 */
#include "game/level/InvokeEventManually.h"

#include <string>

void InvokeEventManually::InvokeEvent(int eventIndex) {
    if (eventIndex < 0 || eventIndex >= static_cast<int>(eventsToInvoke.size())) {
        Log::Warning("InvokeEvent: no event " + std::to_string(eventIndex) + " on '" + name() + "'");
        return;
    }
    eventsToInvoke[eventIndex].Invoke();
}
