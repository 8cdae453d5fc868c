#include "app/scenes/FinishHold.h"

#include <limits>

#include "engine/vehicle/CarController.h"
#include "game/level/Autopilot.h"
#include "game/level/FinishTrigger.h"

void FinishHold::Update() {
    if (holding_ || !FinishTrigger::FinishLineCrossed) return;
    holding_ = true;
    StartCoroutine(Hold());
}

Task FinishHold::Hold() {
    // The car leaves the player's hands and stands on its handbrake.
    if (CarController* c = car.get()) {
        // An autopilot's run ends at the line too.
        if (auto* pilot = c->GetComponent<Autopilot>()) pilot->SetEnabled(false);
        c->externalController = true;
        c->gasInput = c->brakeInput = c->steerInput = 0.f;
        c->handbrakeInput = 1.f;
    }
    // Full brakes while rolling forward, then only the handbrake, so it never backs up.
    const float since = Time::time();
    co_await WaitUntil([this, since] {
        CarController* c = car.get();
        if (c && c->externalController) c->brakeInput = c->forwardSpeed() > 3.f ? 1.f : 0.f;
        return !c || (c->speed < 2.f && Time::time() - since >= holdSeconds) || Time::time() - since >= maxHoldSeconds;
    });
    // The line the car crossed: the nearest one still standing.
    FinishTrigger* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    const Vector3 at = car ? car->transform()->position() : transform()->position();
    for (FinishTrigger* f : Object::FindObjectsOfType<FinishTrigger>()) {
        const float d = Vector3::Distance(at, f->transform()->position());
        if (d < best) best = d, nearest = f;
    }
    if (nearest) nearest->PlayDelay(nearest->Delay);
}
