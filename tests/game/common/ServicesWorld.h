#pragma once
// A TestWorld for game code that talks to services: an engine, fake services
// bound to it, an empty in-memory preference store and a fresh run state (the
// game's static run fields persist across tests in one process otherwise).
#include <memory>

#include "engine/platform/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "game/ads/FbAnalytics.h"
#include "game/ads/PluginsInitialization.h"
#include "game/config/RemoteConfigDataFetcher.h"
#include "game/progress/DataStorage.h"
#include "services/FakeAdNetwork.h"
#include "services/GameServices.h"
#include "services/MemoryAnalyticsService.h"
#include "services/MemoryAttributionService.h"
#include "support/TestWorld.h"

// The run state a fresh process starts with.
inline void ResetRunStateForTests() {
    PlayerPrefs::Close();
    DataStorage::current_level = 0;
    DataStorage::current_vehicle = 0;
    DataStorage::current_Player = 0;
    DataStorage::level_complete = false;
    DataStorage::Level_Fail = false;
    DataStorage::IsPause = false;
    DataStorage::InBrakezone = false;
    DataStorage::AutoBraking = false;
    DataStorage::IsAppOpenShown = false;
    PluginsInitialization::MoreApps.clear();
    PluginsInitialization::PrivacyPolicy.clear();
    PluginsInitialization::RateUs.clear();
    PluginsInitialization::isConsent = false;
    FbAnalytics::ResetForTests();
    RemoteConfigDataFetcher::RemoteConfigDataFetchedEvent.RemoveAllListeners();
    Device::SetSystemMemoryOverrideMB(0);
    QualitySettings::SetQualityLevel(0, true);
}

class ServicesWorld : public TestWorld {
public:
    explicit ServicesWorld(const DeploymentSettings& settings = {}) {
        ResetRunStateForTests();
        services = GameServices::StartWithFakes(&fakes, settings);
    }
    // The services go before the engine (TestWorld's destructor runs after this one).
    ~ServicesWorld() {
        services.reset();
    }

    FakeAdNetwork& ads() { return *fakes.ads; }
    MemoryAnalyticsService& analytics() { return *fakes.analytics; }
    MemoryAttributionService& attribution() { return *fakes.attribution; }

    GameServices::Fakes fakes;
    std::unique_ptr<GameServices> services;
};
