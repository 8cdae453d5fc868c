/*
 * Each frame, moves and turns the transform by rate times elapsed seconds; a zero or negative
 * delta changes nothing.
 */
#include "engine/motion/AutoMoveAndRotate.h"

#include "engine/time/Time.h"

void AutoMoveAndRotate::Update() {
    const float dt = ignoreTimescale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (dt <= 0.f) return;
    transform()->Translate(moveUnitsPerSecond.value * dt, moveUnitsPerSecond.space);
    transform()->Rotate(rotateDegreesPerSecond.value * dt, rotateDegreesPerSecond.space);
}
