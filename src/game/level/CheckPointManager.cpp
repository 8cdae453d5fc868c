/*
 * Counts falls against a limit and picks the respawn path: with totalChances 3, the third call
 * opens the offer.
 */
#include "game/level/CheckPointManager.h"

#include "game/level/MainScript.h"

void CheckPointManager::Awake() { Instance = this; }

void CheckPointManager::UpdateChances() {
    currentChances += 1;
    MainScript* main = MainScript::Instance();
    if (!main) return;
    if (currentChances == totalChances)
        main->RespawnVideoCanvas();
    else
        main->ReSpawnAfterVideo();
}
