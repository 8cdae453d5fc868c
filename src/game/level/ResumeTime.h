#pragma once
// The countdown overlay shown before a paused game resumes. It counts in real
// time, so it runs while the game time scale is 0, and fires OnComplete once at
// the end (the gameplay scene wires that to the resume).
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ResumeTime : public Component {
public:
    // --- Settings (scene data) ------------------------------------------------------------
    // Seconds to count down from.
    float From = 3.f;
    Ref<Text> timeText;
    // Fill amount shows the remaining share.
    Ref<Image> Circle;
    Event<> OnStart;
    Event<> OnComplete;
    // Seconds left.
    float t = 0.f;

    // --- Moments ------------------------------------------------------------------------
    // Starts a fresh count each time the overlay is shown.
    void OnEnable() override;
    void Update() override;

private:
    bool completed_ = false;
};
