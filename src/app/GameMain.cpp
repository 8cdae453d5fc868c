#include "app/GameMain.h"

#include "engine/Engine.h"

int GameMain(int, char**) {
    Engine engine;
    SceneManager::RegisterScene(0, "Start", [] {});
    SceneManager::LoadScene(0);
    engine.Run(10, 1.0 / 60.0);
    Log::Info("Stuntyard engine ran an empty start scene");
    return 0;
}
