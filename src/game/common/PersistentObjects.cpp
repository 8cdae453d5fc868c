/*
 * Builds the run's long-lived objects, each behind its own existence test, so a repeated call
 * fills gaps instead of making duplicates. Settings and the built-in record are handed over as the
 * objects are made.
 */
#include "game/common/PersistentObjects.h"

#include <filesystem>

#include "game/ads/AdsManagerWrapper.h"
#include "game/ads/FbAnalytics.h"
#include "game/ads/PluginsInitialization.h"
#include "game/config/AdjustQualityBasedOnRAM.h"
#include "game/config/RemoteConfigDataFetcher.h"
#include "game/config/RemoteDataHandler.h"
#include "game/progress/DataStorage.h"
#include "services/DeploymentSettings.h"
#include "services/TestAdOverlay.h"

int CreatePersistentObjects(const JsonGameData& builtin, const DeploymentSettings& settings,
                            const PersistentObjectsOptions& options) {
    // Counts components, not game objects. Starting from nothing, the shared RemoteConfig object
    // adds 2 and the five others 1 each, giving 7, or 8 if the test overlay is created too.
    int made = 0;
    // Runs on every call, even when the plug-in object already exists.
    PluginsInitialization::ApplySettings(settings);
    if (!Object::FindObjectOfType<PluginsInitialization>()) {
        GameObject::Create("PluginsInitialization")->AddComponent<PluginsInitialization>();
        ++made;
    }
    if (!DataStorage::instance) {
        GameObject::Create("DataStorage")->AddComponent<DataStorage>();
        ++made;
    }
    if (!RemoteDataHandler::Instance) {
        // Holder and fetcher share one object, as they work as one.
        GameObject* go = GameObject::Create("RemoteConfig");
        // Only a newly made holder takes the built-in record; an existing one keeps the record it
        // has.
        go->AddComponent<RemoteDataHandler>()->m_JsonData = builtin;
        go->AddComponent<RemoteConfigDataFetcher>()->testing = options.testingConfig;
        made += 2;
    } else if (!RemoteConfigDataFetcher::Instance) {
        // The holder is there without a fetcher, so the fetcher gets an object of its own.
        GameObject::Create("RemoteConfigDataFetcher")->AddComponent<RemoteConfigDataFetcher>()->testing =
            options.testingConfig;
        ++made;
    }
    if (!AdjustQualityBasedOnRAM::Instance) {
        GameObject::Create("AdjustQualityBasedOnRAM")->AddComponent<AdjustQualityBasedOnRAM>();
        ++made;
    }
    if (!AdsManagerWrapper::Instance) {
        GameObject* go = GameObject::Create("AdsManager");
        go->AddComponent<AdsManagerWrapper>()->ApplySettings(settings);
        ++made;
    }
    // Searched for rather than reached through Instance(), which would create the facade itself
    // and leave it out of the count.
    if (!Object::FindObjectOfType<FbAnalytics>()) {
        GameObject::Create("FbAnalytics")->AddComponent<FbAnalytics>();
        ++made;
    }
    // The built-in test network's advertisements need something to be seen on.
    if (!Object::FindObjectOfType<TestAdOverlay>(true) && TestAdOverlay::CreateIfNeeded()) ++made;
    return made;
}

JsonGameData LoadBuiltinConfig(const std::string& contentDir) {
    auto path = (std::filesystem::path(contentDir) / "config" / "builtin.json").string();
    // An empty result falls through to a default-constructed record, so the caller has no failure
    // to handle.
    if (auto record = JsonGameData::FromFile(path)) return *record;
    return JsonGameData{};
}
