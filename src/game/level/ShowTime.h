#pragma once
// A label that shows a fixed number of seconds as "mm:ss" (a level's allowance
// on a panel, say).
#include "engine/Engine.h"

class ShowTime : public Component {
public:
    // --- Settings (scene data) ------------------------------------------------------------
    int TimeInSec = 0;

    // --- Moments ------------------------------------------------------------------------
    // Writes the time into the label on its own object.
    void OnEnable() override;
};
