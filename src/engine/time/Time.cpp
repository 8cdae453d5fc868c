/*
 * Answers clock queries and setting changes from the TimeState of whichever engine is current,
 * looked up again on every call.
 */
#include "engine/time/Time.h"

#include "engine/time/Engine.h"

namespace {
// Clocks read as at start when no engine exists (plain unit tests of records).
TimeState& State() {
    // One object shared by all calls made without an engine: a scale set then is still read by
    // later calls without one, but does not carry over to an engine.
    static TimeState fallback;
    Engine* e = Engine::Instance();
    return e ? e->time() : fallback;
}
}  // namespace

float Time::deltaTime() {
    auto& s = State();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
uint64_t Time::frameCount() { return State().frameCount; }
float Time::time() {
    auto& s = State();
    return static_cast<float>(s.inFixedStep ? s.fixedTime : s.scaledTime);
}
// Reads the scaled clock even inside a fixed step, where time() switches to the fixed clock.
double Time::timeAsDouble() { return State().scaledTime; }
float Time::unscaledTime() { return static_cast<float>(State().realTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realTime); }
double Time::realtimeAsDouble() { return State().realTime; }
float Time::fixedTime() { return static_cast<float>(State().fixedTime); }
float Time::timeScale() { return State().timeScale; }
// A negative scale becomes 0, so it pauses.
void Time::SetTimeScale(float scale) { State().timeScale = scale < 0.f ? 0.f : scale; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float dt) {
    // Zero or negative lengths are dropped and the old step stays.
    if (dt > 0.f) State().fixedDeltaTime = dt;
}
float Time::maximumDeltaTime() { return State().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float dt) {
    if (dt > 0.f) State().maximumDeltaTime = dt;
}
bool Time::inFixedTimeStep() { return State().inFixedStep; }
