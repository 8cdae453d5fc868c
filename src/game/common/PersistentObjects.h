#pragma once
// The objects that live for the whole run, made once by the boot scene's
// builder: the progress store, the configuration record holder and its
// fetcher, the quality adjuster, the ad facade, the analytics facade, the
// plug-in settings and, with the built-in test-ad network, its overlay. Later scenes reach them through their Instance statics
// (DataStorage::instance, RemoteDataHandler::Instance,
// RemoteConfigDataFetcher::Instance, AdjustQualityBasedOnRAM::Instance,
// AdsManagerWrapper::Instance, FbAnalytics::Instance()).
#include <string>

struct DeploymentSettings;
struct JsonGameData;

struct PersistentObjectsOptions {
    // Skips the remote configuration service and settles on the built-in record at once.
    bool testingConfig = false;
};

// Creates whichever of those objects does not exist yet, with `builtin` as the
// configuration in force and the deployment's ad units, addresses and
// platform name. Call it inside a scene builder (or a BuildScope) so every
// object is complete before any of them wakes. Returns the number created.
int CreatePersistentObjects(const JsonGameData& builtin, const DeploymentSettings& settings,
                            const PersistentObjectsOptions& options = {});

// The built-in configuration record from <contentDir>/config/builtin.json; the
// record's constructor defaults (with one error line) when it cannot be used.
JsonGameData LoadBuiltinConfig(const std::string& contentDir);
