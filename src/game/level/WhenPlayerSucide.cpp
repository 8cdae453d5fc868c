#include "game/level/WhenPlayerSucide.h"

#include "game/level/MainScript.h"
#include "game/level/TriggerTag.h"

void WhenPlayerSucide::OnTriggerEnter(Collider* other) {
    GameObject* entering = EnteringObject(other);
    if (!entering) return;
    MainScript* main = MainScript::Instance();
    if (!main) return;
    // Only the player's own vehicle ends the visit: debris or another car falling
    // into the volume must not fail the player's level.
    const bool playersVehicle = entering == main->Player.get() || IsTagged(other, "Player");
    if (istrack && playersVehicle) main->TrackSucide("sucide", 0.f);
    // The on-foot character (a ragdoll that dies, then Sucide("sucide", 4) unless it
    // is seated) and the hiding of the line-up's other cars come with the boarding
    // system, which owns the character and the list of cars.
}
