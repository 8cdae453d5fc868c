#include "app/GameMain.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>

#include "app/AppRuntime.h"
#include "app/CommandLine.h"
#include "engine/Engine.h"
#include "engine/core/Content.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Showcase.h"

namespace {

std::atomic<bool> g_stopSignal{false};

void OnSignal(int) { g_stopSignal = true; }

// Turns Ctrl+C and a terminal's hang-up into a normal quit, so progress is saved.
struct SignalWatch : EngineSystem {
    void BeginFrame() override {
        if (g_stopSignal) Engine::Instance()->RequestQuit(0);
    }
};

void RegisterScenes(const AppOptions& o) {
    if (o.showcase) {
        SceneManager::RegisterScene(0, "Showcase", [] { Showcase::Build(); });
        return;
    }
    SceneManager::RegisterScene(0, "Start", [] { GameObject::Create("Start"); });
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
        RegisterScenes(o);
        SceneManager::LoadScene(0);
        if (!o.showcase) Log::Info("Stuntyard engine started with an empty start scene (no game scenes yet)");
        RunOptions run;
        run.frames = o.frames;
        run.screenshotPath = o.screenshot;
        code = Platform::Run(run);
        runtime.engine().RemoveSystem(&signals);
    }
    // A normal quit saves.
    PlayerPrefs::Close();
    Log::SetFile("");
    return code;
}
