#pragma once
// A label that names the level being played: PreString, a blank, then the
// level's number as the player counts it.
#include <string>

#include "engine/Engine.h"

class Text;

class CurrentLevel : public Component {
public:
    // --- Scene data ---------------------------------------------------------------------
    Ref<Text> text;
    std::string PreString;

    // --- Moments ------------------------------------------------------------------------
    void OnEnable() override;

    // The number shown for level slot `slot`: its place within its mode, from 1.
    static int DisplayNumber(int slot);
};
