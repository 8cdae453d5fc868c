/*
 * Binds a button to the ad facade's mediation debugger.
 */
#include "game/ads/MediationDebugger.h"

#include "engine/ui/Button.h"
#include "game/ads/AdsManagerWrapper.h"

void MediationDebugger::Start() {
    // The facade must exist before this Start runs, since showDebug is read once; setting it later
    // binds nothing.
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    Button* button = GetComponent<Button>();
    if (!ads || !ads->showDebug || !button) return;
    Ref<MediationDebugger> self = this;
    button->onClick.AddListener([self] {
        if (self) self->OpenMediationDebugger();
    });
}

void MediationDebugger::OpenMediationDebugger() {
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get()) ads->OpenMediationDebugger();
}
