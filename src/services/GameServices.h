#pragma once
// The outside services of one run: remote configuration, analytics,
// attribution, the ad network and the store's in-app review, plus the deployment settings they were made
// from. Game components reach them through GameServices::Instance() at the
// moment they need one (never caching a pointer), so a component never
// outlives the service it talks to.
//
// Lifetime: create it after the Engine and destroy it before the Engine
// (declare it after the Engine in the same scope). Its services post their
// answers to that engine's main-thread queue, and its destructor stops their
// threads before the engine goes away.
//
//   Engine engine;
//   auto services = GameServices::Start(settings, dataDir);
//   ... register scenes, load the boot scene, run frames ...
#include <memory>
#include <string>

#include "services/AdNetwork.h"
#include "services/AnalyticsService.h"
#include "services/AttributionService.h"
#include "services/DeploymentSettings.h"
#include "services/FakeConfigTransport.h"
#include "services/RemoteConfigService.h"
#include "services/ReviewService.h"

class FakeAdNetwork;
class MemoryAnalyticsService;
class MemoryAttributionService;
class ScriptedReviewService;

class GameServices {
public:
    GameServices(DeploymentSettings settings, std::unique_ptr<IRemoteConfigService> remoteConfig,
                 std::unique_ptr<IAnalyticsService> analytics, std::unique_ptr<IAttributionService> attribution,
                 std::unique_ptr<IAdNetwork> ads, std::unique_ptr<IReviewService> review = nullptr);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // The services of the run; nullptr when none exist.
    static GameServices* Instance() { return instance_; }

    // --- Making them --------------------------------------------------------------------------
    // The real services: remote configuration from settings.remoteConfigUrl
    // (HTTP(S) or file://; none when empty), analytics and attribution files
    // in `dataDir`, the built-in test-ad network ticking with the current
    // engine, and the review flow as an in-game dialog.
    static std::unique_ptr<GameServices> Start(const DeploymentSettings& settings, const std::string& dataDir);

    // Handles on the fakes behind StartWithFakes, for tests to drive.
    struct Fakes {
        FakeAdNetwork* ads = nullptr;
        MemoryAnalyticsService* analytics = nullptr;
        MemoryAttributionService* attribution = nullptr;
        RemoteConfigService* remoteConfig = nullptr;
        ScriptedReviewService* review = nullptr;
        // The remote configuration's source: answer its fetches by hand.
        std::shared_ptr<FakeConfigTransport::Control> configSource;
    };
    // Deterministic fakes for every service, bound to the current engine.
    static std::unique_ptr<GameServices> StartWithFakes(Fakes* out, const DeploymentSettings& settings = {});

    // --- The services ------------------------------------------------------------------------------
    IRemoteConfigService& remoteConfig() { return *remoteConfig_; }
    IAnalyticsService& analytics() { return *analytics_; }
    IAttributionService& attribution() { return *attribution_; }
    IAdNetwork& ads() { return *ads_; }
    IReviewService& review() { return *review_; }
    const DeploymentSettings& settings() const { return settings_; }

private:
    static inline GameServices* instance_ = nullptr;

    DeploymentSettings settings_;
    std::unique_ptr<IRemoteConfigService> remoteConfig_;
    std::unique_ptr<IAnalyticsService> analytics_;
    std::unique_ptr<IAttributionService> attribution_;
    std::unique_ptr<IAdNetwork> ads_;
    std::unique_ptr<IReviewService> review_;
    EngineSystem* tickingSystem_ = nullptr;  // the ad network, when it runs on the engine's clock
};
