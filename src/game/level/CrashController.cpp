/*
 * Runs the crash as one coroutine: 0.05 s after Crash the body is unparented and the fire's
 * children are activated, before the object is destroyed.
 */
#include "game/level/CrashController.h"

void CrashController::Crash() { StartCoroutine(CrashSequence()); }

Task CrashController::CrashSequence() {
    co_await WaitForSeconds(0.05f);
    if (body) body->SetParent(nullptr);
    if (fire) {
        Transform* t = fire->transform();
        for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(true);
    }
    co_await WaitForSeconds(1.f);
    if (shouldDestroyGameObject) Object::Destroy(gameObject());
}
