#pragma once
// Scene 0, "Boot": the run's start-up without the splash screens (which come
// with the front end). It makes the persistent objects (progress store,
// configuration record and fetcher, quality adjuster, ad facade, analytics
// facade, plug-in settings, sound manager), starts the ad facade, and once the
// configuration is settled (`dataSet`, which the fetcher raises after its
// deadline at the latest) loads the next scene, so a fetched document places
// the levels exactly as it would after the splash.
#include <functional>
#include <optional>

#include "engine/Engine.h"
#include "game/common/PersistentObjects.h"
#include "game/config/JsonGameData.h"
#include "services/DeploymentSettings.h"

struct BootOptions {
    DeploymentSettings settings;
    PersistentObjectsOptions persistent;
    // The configuration in force before any fetch; content/config/builtin.json when empty.
    std::optional<JsonGameData> builtin;
    // Run just before the next scene loads (the command line's mode and slot).
    std::function<void()> beforeLoad;
    int nextScene = 4;
    // Game seconds the boot waits for the ad network's start after the configuration
    // is settled; the game goes on without advertisements past it.
    float adsWait = 3.f;
};

void RegisterBootScene(BootOptions options);

class BootLoader : public Component {
public:
    BootOptions options;
    void Start() override;

private:
    Task Run();
};
