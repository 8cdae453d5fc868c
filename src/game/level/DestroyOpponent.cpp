#include "game/level/DestroyOpponent.h"

#include "engine/vehicle/CarController.h"
#include "game/level/MainScript.h"
#include "game/level/TriggerTag.h"

void DestroyOpponent::OnTriggerEnter(Collider* other) {
    GameObject* entering = EnteringObject(other);
    if (!entering || !entering->GetComponent<CarController>()) return;
    // The player's own car is never taken: without it the visit could neither
    // go on nor fail.
    MainScript* main = MainScript::Instance();
    if ((main && entering == main->Player.get()) || IsTagged(other, "Player")) return;
    Object::Destroy(entering);
}
