#include "game/level/FinishTrigger.h"

#include "game/level/MainScript.h"
#include "game/level/TriggerTag.h"
#include "game/progress/DataStorage.h"
#include "game/stunts/SteerHelperCustom.h"

void FinishTrigger::OnTriggerEnter(Collider* other) {
    if (!IsTagged(other, "Player")) return;
    FinishLineCrossed = true;
    if (finishCamera) finishCamera->SetActive(true);
    // Past the line the car may fly off the end of the course; that is no fall.
    if (GameObject* car = EnteringObject(other))
        if (auto* watch = car->GetComponent<SteerHelperCustom>()) watch->SetEnabled(false);
}

void FinishTrigger::PlayDelay(float) {
    if (DataStorage::level_complete) return;
    if (MainScript* main = MainScript::Instance()) main->OnLevelComplete(Delay);
    // A delayed call outlives the deactivation just below.
    Invoke([this] { Wait(); }, Delay * 0.5f);
    gameObject()->SetActive(false);
}

void FinishTrigger::Wait() { OnHittingFinishTrigger.Invoke(); }
