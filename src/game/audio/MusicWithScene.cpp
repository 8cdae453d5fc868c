/*
 * Survives scene loads and destroys itself when the scene with build index 2 loads, using a
 * subscription held only while enabled.
 */
#include "game/audio/MusicWithScene.h"

void MusicWithScene::Awake() { Object::DontDestroyOnLoad(gameObject()); }

void MusicWithScene::OnEnable() {
    Log::Info("OnEnable called");
    listening_ = SceneManager::sceneLoaded().Connect([this](Scene scene) { OnSceneLoaded(scene); });
}

void MusicWithScene::OnDisable() {
    Log::Info("OnDisable");
    // Ends the subscription made in OnEnable, whose callback captures this component.
    listening_.Reset();
}

void MusicWithScene::OnSceneLoaded(const Scene& scene) {
    if (scene.buildIndex == 2) Object::Destroy(gameObject());
}
