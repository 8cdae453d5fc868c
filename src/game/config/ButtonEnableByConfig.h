#pragma once
// Shows an object a configured time after this component is enabled (a skip
// or close button that appears late, say). The delay is real time, so a
// paused game does not hold the button back; disabling hides it at once.
#include <optional>
#include <string>

#include "engine/Engine.h"

class ButtonEnableByConfig : public Component {
public:
    // --- Scene data ---------------------------------------------------------------------
    // Looked up (exact, case-sensitive) in the configuration's _buttonEnableTimes.
    std::string ScreenName;
    Ref<GameObject> ObjWantToToggle;

    // --- Moments ------------------------------------------------------------------------
    void OnEnable() override;
    void OnDisable() override;

    // --- Operations --------------------------------------------------------------------
    // The configured delay for ScreenName in seconds; 0 (with an error line)
    // when the configuration has no entry for it.
    float ReturnEnableTime();

private:
    // The delay, or nullopt (with an error line) when ScreenName has no entry.
    std::optional<float> FindEnableTime() const;
    Task EnableAfterDelay();
};
