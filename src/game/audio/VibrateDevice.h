#pragma once
// One vibration of the device, for buttons and course events bound in the scenes.
#include "engine/Engine.h"

class VibrateDevice : public Component {
public:
    // --- Operations ---------------------------------------------------------------------
    void Vibrate();
};
