/*
 * Assembles the services of a run, real or fake, and publishes them as the current instance. Both
 * factories refuse to work without an engine, bind one dispatcher to it and pass finished services
 * to the constructor. The constructor registers the ad network with the engine if it is also an
 * engine system, and the destructor unregisters it before tearing the services down one by one.
 */
#include "services/GameServices.h"

#include "engine/core/Log.h"
#include "engine/time/Engine.h"
#include "services/DialogReviewService.h"
#include "services/FakeAdNetwork.h"
#include "services/FileAnalyticsService.h"
#include "services/FileAttributionService.h"
#include "services/HttpConfigTransport.h"
#include "services/MemoryAnalyticsService.h"
#include "services/MemoryAttributionService.h"
#include "services/ScriptedReviewService.h"
#include "services/TestAdNetwork.h"

GameServices::GameServices(DeploymentSettings settings, std::unique_ptr<IRemoteConfigService> remoteConfig,
                           std::unique_ptr<IAnalyticsService> analytics,
                           std::unique_ptr<IAttributionService> attribution, std::unique_ptr<IAdNetwork> ads,
                           std::unique_ptr<IReviewService> review)
    : settings_(std::move(settings)),
      remoteConfig_(std::move(remoteConfig)),
      analytics_(std::move(analytics)),
      attribution_(std::move(attribution)),
      ads_(std::move(ads)),
      review_(std::move(review)) {
    // Callers that do not care about reviews still get the desktop dialog.
    if (!review_)
        review_ = std::make_unique<DialogReviewService>(Engine::Instance() ? EngineDispatch(*Engine::Instance())
                                                                           : MainThreadDispatch{});
    // The newest set wins: the earlier one stays alive with its owner but can no longer be reached
    // through Instance().
    if (instance_) Log::Warning("A second set of game services replaces the first");
    instance_ = this;
    // A network with its own clock follows the engine's real time.
    if (auto* system = dynamic_cast<EngineSystem*>(ads_.get()); system && Engine::Instance()) {
        // Points at the object ads_ owns; kept so the destructor removes exactly what was added
        // here.
        tickingSystem_ = system;
        Engine::Instance()->AddSystem(system);
    }
}

GameServices::~GameServices() {
    if (!Engine::Instance())
        Log::Warning("Game services outlived the engine; destroy them before it so answers have somewhere to go");
    // Has to come before ads_.reset(), or the engine would be left holding a pointer to a
    // destroyed system.
    if (tickingSystem_ && Engine::Instance()) Engine::Instance()->RemoveSystem(tickingSystem_);
    // Threads first (the ad network's deliveries, a running fetch), then the rest.
    ads_.reset();
    review_.reset();
    // Fetch tasks still waiting are canceled here, while attribution_ and analytics_ still exist.
    remoteConfig_.reset();
    attribution_.reset();
    analytics_.reset();
    // If a newer set has taken over, instance_ must keep pointing at it.
    if (instance_ == this) instance_ = nullptr;
}

std::unique_ptr<GameServices> GameServices::Start(const DeploymentSettings& settings, const std::string& dataDir) {
    Engine* engine = Engine::Instance();
    if (!engine) {
        Log::Error("Game services need a running engine; create the Engine first");
        return nullptr;
    }
    MainThreadDispatch dispatch = EngineDispatch(*engine);
    Log::Info(settings.Describe());
    return std::make_unique<GameServices>(
        settings,
        std::make_unique<RemoteConfigService>(std::make_unique<HttpConfigTransport>(settings.remoteConfigUrl), dispatch),
        std::make_unique<FileAnalyticsService>(dataDir, dispatch), std::make_unique<FileAttributionService>(dataDir),
        std::make_unique<TestAdNetwork>(settings.testAds), std::make_unique<DialogReviewService>(dispatch));
}

std::unique_ptr<GameServices> GameServices::StartWithFakes(Fakes* out, const DeploymentSettings& settings) {
    Engine* engine = Engine::Instance();
    if (!engine) {
        Log::Error("Game services need a running engine; create the Engine first");
        return nullptr;
    }
    MainThreadDispatch dispatch = EngineDispatch(*engine);
    auto control = std::make_shared<FakeConfigTransport::Control>();
    auto remote = std::make_unique<RemoteConfigService>(std::make_unique<FakeConfigTransport>(control), dispatch);
    auto analytics = std::make_unique<MemoryAnalyticsService>(dispatch);
    auto attribution = std::make_unique<MemoryAttributionService>();
    auto ads = std::make_unique<FakeAdNetwork>();
    auto review = std::make_unique<ScriptedReviewService>(dispatch);
    // The raw pointers are read before the moves below empty the unique_ptrs. Moving ownership
    // does not relocate the objects, so they stay valid until the returned GameServices is
    // destroyed. The control block is shared, so `configSource` can outlive it. A null `out` skips
    // all this.
    if (out) {
        out->review = review.get();
        out->ads = ads.get();
        out->analytics = analytics.get();
        out->attribution = attribution.get();
        out->remoteConfig = remote.get();
        out->configSource = control;
    }
    return std::make_unique<GameServices>(settings, std::move(remote), std::move(analytics), std::move(attribution),
                                          std::move(ads), std::move(review));
}
