#include "app/scenes/FinishHold.h"

#include <limits>

#include "engine/vehicle/CarController.h"
#include "game/level/FinishTrigger.h"

void FinishHold::Update() {
    if (holding_ || !FinishTrigger::FinishLineCrossed) return;
    holding_ = true;
    StartCoroutine(Hold());
}

Task FinishHold::Hold() {
    if (CarController* c = car.get()) c->canControl = false;
    co_await WaitForSeconds(holdSeconds);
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
