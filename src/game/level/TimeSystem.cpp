/*
 * Runs a static countdown on scaled frame time and mirrors it to the canvas that MainScript holds.
 * Reset zeroes the clock but leaves it running, so SetTime must come before the first UpdateTime,
 * or the offer opens at once. Time used is derived as granted minus left, not counted separately.
 */
#include "game/level/TimeSystem.h"

#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "game/level/MainScript.h"

namespace {
// One part of "{0:00}:{1:00}": at least two digits, the sign in front.
std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, v < 0 ? "-%02d" : "%02d", v < 0 ? -v : v);
    return buf;
}
}  // namespace

void TimeSystem::Reset() {
    time_ = 0.f;
    check = true;
    TotalTime = 0.f;
}

void TimeSystem::UpdateTime() {
    if (!check) return;
    time_ -= Time::deltaTime();
    timeFormat = Format(time_);
    MainScript* main = MainScript::Instance();
    if (main && main->CanvasObj.TimeText) main->CanvasObj.TimeText->text = timeFormat;
    if (time_ <= 0.f) {
        if (main) main->TimeRewardedPanel();
        // Makes the next frame return early, so one expiry opens the offer once.
        check = false;
    }
}

void TimeSystem::TimeStopResume(bool value) { check = value; }

void TimeSystem::SetTime(float t) {
    time_ = t;
    check = true;
    // Grants add up: 60 spent, then 30 granted with 20 left, gives 90 - 20 = 70 seconds used.
    TotalTime += t;
}

void TimeSystem::timeConsume() {
    timeFormat = Format(timeConsumed());
    MainScript* main = MainScript::Instance();
    if (main && main->CanvasObj.LCTimeText) main->CanvasObj.LCTimeText->text = timeFormat;
}

float TimeSystem::timeConsumed() { return TotalTime - time_; }

std::string TimeSystem::Format(float seconds) {
    const int minutes = static_cast<int>(std::trunc(seconds / 60.f));
    // Truncation goes toward zero, so a last frame at -0.02 reads "00:00", without a sign.
    const int rest = static_cast<int>(std::trunc(std::fmod(seconds, 60.f)));
    return TwoDigits(minutes) + ":" + TwoDigits(rest);
}

std::string TimeSystem::Format(int seconds) { return TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60); }
