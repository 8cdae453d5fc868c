#pragma once
// A developer button that opens the ad network's mediation debugger. It is
// bound only when the facade's showDebug is set as the button first runs;
// otherwise the button does nothing.
#include "engine/Engine.h"

class MediationDebugger : public Component {
public:
    void Start() override;
    void OpenMediationDebugger();
};
