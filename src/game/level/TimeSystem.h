#pragma once
// The level clock: seconds left in this visit and seconds granted so far. All
// state is static so any component reaches it without a reference; the level
// setup resets it at every visit. Levels are untimed: nothing in the level
// controller calls UpdateTime or SetTime, so the read-out stays at "00:00".
#include <string>

class TimeSystem {
public:
    // --- State --------------------------------------------------------------------------
    // Seconds left.
    static inline float time_ = 0.f;
    // The last formatted read-out.
    static inline std::string timeFormat;
    // The clock runs.
    static inline bool check = false;
    // Seconds granted in this visit (the sum of every allowance).
    static inline float TotalTime = 0.f;

    // --- Operations ---------------------------------------------------------------------
    // Empty clock, running, nothing granted.
    static void Reset();
    // One frame of the clock: counts down, shows the read-out and opens the
    // more-time offer when the time runs out.
    static void UpdateTime();
    static void TimeStopResume(bool value);
    // Grants `t` seconds: the time left becomes `t` (not `t` more).
    static void SetTime(float t);
    // Shows the time used on the level-complete panel and keeps it in timeFormat.
    static void timeConsume();
    static float timeConsumed();

    // --- Formatting ---------------------------------------------------------------------
    // "mm:ss": whole minutes and the whole seconds of the remainder, each at
    // least two digits (125.5 reads "02:05", 59.99 reads "00:59").
    static std::string Format(float seconds);
    // The same for a whole number of seconds, in integer arithmetic.
    static std::string Format(int seconds);
};
