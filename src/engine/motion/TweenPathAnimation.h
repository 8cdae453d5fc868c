#pragma once
// An authored path animation: flies its object through `points` over `duration`
// seconds and raises `onComplete` at the end. Scene builders fill the fields; other
// components listen to `onComplete` (a set piece that crashes where its flight ends).
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/motion/Easing.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"

class TweenPathAnimation : public Component {
public:
    // --- Settings (scene data) ---------------------------------------------------------
    // World positions visited after the object's own starting point.
    std::vector<Vector3> points;
    float duration = 5.f;
    float delay = 0.f;
    Ease ease = Ease::Linear;
    bool orientToPath = true;
    bool ignoreTimeScale = false;
    // Starts by itself before the first frame.
    bool playOnStart = true;

    // --- Events ---------------------------------------------------------------------------
    Event<> onComplete;

    // --- Control ----------------------------------------------------------------------------
    // (Re)starts the flight from where the object is now.
    void Play();
    void Stop();
    bool isPlaying() const { return tween_.IsActive(); }

    void Start() override;

private:
    TweenHandle tween_;
};
