#pragma once
// The game clocks, read by components. Scaled time drives gameplay; unscaled
// (real) time runs on while the game is paused at time scale 0.
#include <cstdint>

class Time {
public:
    // --- Per frame ----------------------------------------------------------------
    // Scaled seconds of this frame; inside a fixed step it reads as the fixed delta.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime() { return deltaTime(); }
    // Frames begun since start (the first Tick is frame 1).
    static uint64_t frameCount();

    // --- Clocks -------------------------------------------------------------------
    // Scaled seconds since start.
    static float time();
    static double timeAsDouble();
    // Real seconds since start.
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeAsDouble();
    // Scaled time at the current fixed step.
    static float fixedTime();

    // --- Settings -----------------------------------------------------------------
    static float timeScale();
    // 0 freezes gameplay (no fixed steps, scaled waits stand still).
    static void SetTimeScale(float scale);
    // Fixed step length, 0.02 s.
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
    // Longest real delta one frame may advance the game by (a stalled frame
    // would otherwise owe dozens of fixed steps).
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float dt);
    static bool inFixedTimeStep();
};

// The state behind Time, owned by the Engine.
struct TimeState {
    double realTime = 0.0;
    double scaledTime = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float timeScale = 1.f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};
