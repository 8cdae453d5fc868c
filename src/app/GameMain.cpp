#include "app/GameMain.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>

#include "app/AppRuntime.h"
#include "app/AutoplayReferee.h"
#include "app/CommandLine.h"
#include "app/scenes/BootScene.h"
#include "app/scenes/GamePlayScene.h"
#include "app/scenes/TemporaryMenuScene.h"
#include "engine/Engine.h"
#include "engine/core/Content.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Showcase.h"
#include "game/progress/DataStorage.h"
#include "services/DeploymentSettings.h"
#include "services/GameServices.h"

namespace {

std::atomic<bool> g_stopSignal{false};

void OnSignal(int) { g_stopSignal = true; }

// Turns Ctrl+C and a terminal's hang-up into a normal quit, so progress is saved.
struct SignalWatch : EngineSystem {
    void BeginFrame() override {
        if (g_stopSignal) Engine::Instance()->RequestQuit(0);
    }
};

// The level the command line asks for: --slot is the level slot (0–9 stunt,
// 10–19 short stunt, 20–29 drag); --mode alone plays that mode's first slot and
// --slot alone implies its mode. Neither: the first stunt level, "Level_1",
// which is where the game opens until it has its menu.
void ApplyLevelChoice(const AppOptions& o) {
    int slot = o.slot >= 0 ? o.slot : (o.mode >= 0 ? o.mode * 10 : 0);
    int mode = o.mode >= 0 ? o.mode : slot / 10;
    DataStorage::CurrentMode(mode);
    if (o.env >= 0) DataStorage::Current_Env(o.env);
    DataStorage::current_level = slot;
}

void RegisterScenes(const AppOptions& o, const DeploymentSettings& settings) {
    if (o.showcase) {
        SceneManager::RegisterScene(0, "Showcase", [] { Showcase::Build(); });
        return;
    }
    BootOptions boot;
    boot.settings = settings;
    boot.nextScene = 4;
    boot.beforeLoad = [o] { ApplyLevelChoice(o); };
    RegisterBootScene(boot);
    RegisterTemporaryMenuScene();
    GamePlaySceneOptions scene;
    scene.autoplay = o.autoplay;
    scene.acceptOffers = o.autoplayOffers == "accept";
    RegisterGamePlayScene(scene);
}

}  // namespace

int GameMain(int argc, char** argv) {
    ParseResult parsed = ParseCommandLine(argc, argv);
    if (parsed.action == ParseResult::Action::Exit) return parsed.exitCode;
    const AppOptions& o = parsed.options;

    std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    if (!EnsureDir(dataDir)) return 1;
    if (!o.contentDir.empty()) {
        if (!std::filesystem::is_directory(o.contentDir)) {
            std::cerr << "stuntyard: --content-dir " << o.contentDir << ": no such folder\n";
            return 2;
        }
        Content::SetDir(o.contentDir);
    }

    if (o.printPrefs) {
        Log::SetStderr(false);
        if (!PlayerPrefs::Open(dataDir)) return 1;
        std::cout << PlayerPrefs::ToJson() << "\n";
        PlayerPrefs::SimulateCrashForTests();  // read-only: close without writing anything
        return 0;
    }

    Log::SetFile((std::filesystem::path(dataDir) / "stuntyard.log").string());
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    PlayerPrefs::Open(dataDir);

    std::optional<InputScript> script;
    if (!o.inputScript.empty()) {
        script = InputScript::LoadFile(o.inputScript);
        if (!script) {
            std::cerr << "stuntyard: --input-script " << o.inputScript << ": cannot be used (see the log)\n";
            return 2;
        }
    }

    int code = 0;
    {
        RuntimeOptions ro;
        ro.headless = o.headless;
        // A screenshot with no display still gets a real GL context, offscreen.
        ro.offscreen = !o.headless && !o.screenshot.empty() && !std::getenv("DISPLAY") &&
                       !std::getenv("WAYLAND_DISPLAY");
        ro.width = o.width;
        ro.height = o.height;
        ro.fullscreen = o.fullscreen;
        AppRuntime runtime(ro);
        SignalWatch signals;
        runtime.engine().AddSystem(&signals);

        const DeploymentSettings settings = DeploymentSettings::Resolve(o.settingsFile, o.configUrl);
        std::unique_ptr<GameServices> services;
        if (!o.showcase) services = GameServices::Start(settings, dataDir);
        std::unique_ptr<AutoplayReferee> referee;
        // Headless runs end with the level; in the window the game goes on to the next.
        if (o.headless && (o.autoplay || script)) {
            referee = std::make_unique<AutoplayReferee>();
            runtime.engine().AddSystem(referee.get());
        }
        RegisterScenes(o, settings);
        if (script) runtime.input().PlayScript(std::move(*script));
        SceneManager::LoadScene(0);
        RunOptions run;
        run.frames = o.frames;
        run.screenshotPath = o.screenshot;
        code = Platform::Run(run);
        // The scene goes while the services its components talk to still exist.
        runtime.engine().DestroyAllObjects();
        if (referee) runtime.engine().RemoveSystem(referee.get());
        runtime.engine().RemoveSystem(&signals);
        services.reset();
    }
    // A normal quit saves.
    PlayerPrefs::Close();
    Log::SetFile("");
    return code;
}
