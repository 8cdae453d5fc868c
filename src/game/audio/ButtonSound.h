#pragma once
// Gives the button on its object the click sound.
#include "engine/Engine.h"

class ButtonSound : public Component {
public:
    // --- Moments ------------------------------------------------------------------------
    // Adds the click to the button's listeners (once).
    void Start() override;
};
