#pragma once
// A list of scene-wired events fired by index (from animations and buttons).
#include <vector>

#include "engine/Engine.h"

class InvokeEventManually : public Component {
public:
    // --- Settings (scene data) ------------------------------------------------------------
    std::vector<Event<>> eventsToInvoke;

    // --- Operations ---------------------------------------------------------------------
    // Fires entry `eventIndex`; an index outside the list fires nothing.
    void InvokeEvent(int eventIndex);
};
