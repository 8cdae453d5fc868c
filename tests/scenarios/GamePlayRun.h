#pragma once
// A whole headless run of the game from its boot scene into the gameplay scene,
// as the binary does it, with deterministic fake services: the configuration
// record given (or the built-in one), the level files and vehicle catalog of
// content/, the real scene builders. Steps in frames of 1/60 s.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <memory>
#include <string>

#include "app/AppRuntime.h"
#include "app/scenes/BootScene.h"
#include "app/scenes/GamePlayScene.h"
#include "app/scenes/TemporaryMenuScene.h"
#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/vehicle/CarController.h"
#include "game/common/PersistentObjects.h"
#include "game/level/FinishTrigger.h"
#include "game/level/MainScript.h"
#include "game/level/TimeSystem.h"
#include "game/progress/DataStorage.h"
#include "../game/common/ServicesWorld.h"

struct GamePlayRunOptions {
    int mode = 0;
    int slot = 0;
    int env = 0;
    std::function<void(JsonGameData&)> config;
    GamePlaySceneOptions scene;
    // The services the binary runs with (the built-in test-ad network, analytics
    // written to `dataDir`/analytics.jsonl) in place of the hand-driven fakes.
    bool realServices = false;
};

class GamePlayRun {
public:
    using Options = GamePlayRunOptions;

    explicit GamePlayRun(const Options& o = {}) : log_(std::make_shared<CaptureSink>()) {
        Log::SetStderr(false);
        Log::AddSink(log_);
        ResetRunStateForTests();
        PlayerPrefs::DeleteAll();
        DataStorage::ResetAll();
        TimeSystem::Reset();
        FinishTrigger::FinishLineCrossed = false;
        RuntimeOptions ro;
        ro.headless = true;
        runtime_ = std::make_unique<AppRuntime>(ro);
        if (o.realServices) {
            dataDir_ = std::filesystem::temp_directory_path() /
                       ("stuntyard-run-" + std::to_string(::getpid()) + "-" + std::to_string(++runs_));
            std::filesystem::remove_all(dataDir_);
            std::filesystem::create_directories(dataDir_);
            services_ = GameServices::Start(DeploymentSettings{}, dataDir_.string());
        } else {
            services_ = GameServices::StartWithFakes(&fakes);
        }

        BootOptions boot;
        JsonGameData builtin = LoadBuiltinConfig(STUNTYARD_SOURCE_CONTENT_DIR);
        if (o.config) o.config(builtin);
        boot.builtin = builtin;
        boot.persistent.testingConfig = true;
        boot.beforeLoad = [o] {
            DataStorage::CurrentMode(o.mode);
            DataStorage::Current_Env(o.env);
            DataStorage::current_level = o.slot;
        };
        RegisterBootScene(boot);
        RegisterTemporaryMenuScene();
        RegisterGamePlayScene(o.scene);
        SceneManager::LoadScene(0);
    }

    ~GamePlayRun() {
        runtime_->engine().DestroyAllObjects();
        services_.reset();
        runtime_.reset();
        PlayerPrefs::DeleteAll();
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_);
        Log::RemoveSink(log_);
        Log::SetStderr(true);
    }

    AppRuntime& runtime() { return *runtime_; }
    // Names of the analytics events sent so far (from the fakes, or the real service's file).
    std::vector<std::string> analyticsNames() const {
        if (dataDir_.empty()) return fakes.analytics->names();
        std::vector<std::string> names;
        std::ifstream in(dataDir_ / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
        return names;
    }
    // An analytics event of this name has been sent.
    bool logged(const std::string& name) const {
        const auto names = analyticsNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    CaptureSink& log() { return *log_; }
    GameServices::Fakes fakes;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_->engine().Tick(kDt);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5)); }
    bool TickUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kDt); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // Frames until the gameplay scene's controller exists and has set the visit up.
    bool UntilInLevel() {
        return TickUntil([] { return MainScript::Instance() && MainScript::Instance()->CanvasObj.GamePlayScreen; }, 20);
    }
    // Frames until the countdown has said "GO !!!".
    bool UntilDriving() {
        return UntilInLevel() && TickUntil([] { return MainScript::Instance()->SpeedAllowed; }, 20);
    }

    MainScript* main() { return MainScript::Instance(); }
    CarController* car() {
        MainScript* m = main();
        return m && m->Player ? m->Player->GetComponent<CarController>() : nullptr;
    }
    std::string playedLevel() {
        MainScript* m = main();
        return m ? m->PlayedLevelID() : "";
    }

    static constexpr double kDt = 1.0 / 60.0;

private:
    std::shared_ptr<CaptureSink> log_;
    std::unique_ptr<AppRuntime> runtime_;
    std::unique_ptr<GameServices> services_;
    std::filesystem::path dataDir_;
    static inline int runs_ = 0;
};
