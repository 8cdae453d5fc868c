/*
 * Registers scene 0 and runs its start-up coroutine. The scene builder makes the persistent
 * objects and a BootLoader, whose Start launches Run; Run starts the ads, waits for the
 * configuration, then for the ads, and loads the next scene.
 */
#include "app/scenes/BootScene.h"

#include "app/prefabs/SoundManagerPrefab.h"
#include "engine/core/Content.h"
#include "game/ads/AdsManagerWrapper.h"
#include "game/audio/SoundManager.h"
#include "game/config/RemoteConfigDataFetcher.h"
#include "game/progress/DataStorage.h"

void RegisterBootScene(BootOptions options) {
    // Options are captured by copy because the builder runs later, when the scene loads.
    SceneManager::RegisterScene(0, "Boot", [options] {
        BuildScope build;
        CreatePersistentObjects(options.builtin ? *options.builtin : LoadBuiltinConfig(Content::Dir()),
                                options.settings, options.persistent);
        if (!SoundManager::Instance()) CreateSoundManager();
        GameObject::Create("BootLoader")->AddComponent<BootLoader>()->options = options;
    });
}

void BootLoader::Start() { StartCoroutine(Run()); }

Task BootLoader::Run() {
    if (auto* ads = AdsManagerWrapper::Instance.get()) ads->initialize(DataStorage::userConstentAgree());
    co_await WaitUntil([] {
        auto* fetcher = RemoteConfigDataFetcher::Instance.get();
        return !fetcher || fetcher->dataSet;
    });
    const float settled = Time::time();
    // The ad wait counts from the settled configuration: settled at 4 s with adsWait 3, the scene
    // loads by about 7 s.
    co_await WaitUntil([this, settled] {
        auto* ads = AdsManagerWrapper::Instance.get();
        return !ads || ads->InitSucceded || Time::time() - settled >= options.adsWait;
    });
    Log::Info("Start-up settled; loading scene " + std::to_string(options.nextScene));
    if (options.beforeLoad) options.beforeLoad();
    SceneManager::LoadScene(options.nextScene);
}
