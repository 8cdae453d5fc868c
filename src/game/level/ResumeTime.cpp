#include "game/level/ResumeTime.h"

#include <cmath>
#include <string>

void ResumeTime::OnEnable() {
    OnStart.Invoke();
    t = From;
    completed_ = false;
}

void ResumeTime::Update() {
    // Counting stops once the time is spent. A count that lands on exactly 0
    // would still pass the "t >= 0" test on the next frame; the flag keeps the
    // resume from firing twice.
    if (t < 0.f || completed_) return;
    t -= Time::unscaledDeltaTime();
    if (t <= 0.f) {
        if (timeText) timeText->text = std::to_string(0);
        completed_ = true;
        OnComplete.Invoke();
        return;
    }
    if (timeText) timeText->text = std::to_string(static_cast<int>(std::trunc(t)));
    if (Circle && From != 0.f) Circle->fillAmount = t / From;
}
