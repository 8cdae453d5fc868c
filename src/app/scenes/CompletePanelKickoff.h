#pragma once
// Starts the after-level sequence a second after the complete panel opens when
// the double-reward offer is not on it (the configuration can switch the offer
// off); with the offer, the player's answer starts the sequence instead.
#include "engine/Engine.h"

class LevelCompleteUI;

class CompletePanelKickoff : public Component {
public:
    Ref<LevelCompleteUI> panel;
    void OnEnable() override;
};
