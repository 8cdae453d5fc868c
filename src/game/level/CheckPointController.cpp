/*
 * Passes the course from one checkpoint to the next when the player drives through, and records
 * this one with MainScript.
 */
#include "game/level/CheckPointController.h"

#include "game/level/MainScript.h"
#include "game/level/TriggerTag.h"

void CheckPointController::Start() {
    if (MainScript* main = MainScript::Instance()) checkPointParticles = main->CanvasObj.checkPointParticles;
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(false);
}

void CheckPointController::OnTriggerEnter(Collider* other) {
    if (!IsTagged(other, "Player")) return;
    if (NextCheckPoint) {
        Log::Info("Oho next");
        NextCheckPoint->SetActive(true);
        // Activating the object does not enable a disabled collider, so that is done separately.
        if (auto* next = NextCheckPoint->GetComponent<Collider>()) next->SetEnabled(true);
    }
    // With its own collider off, this checkpoint cannot fire again.
    if (auto* own = GetComponent<Collider>()) own->SetEnabled(false);
    if (MainScript* main = MainScript::Instance()) main->PreviousCheckPoint = transform();
}
