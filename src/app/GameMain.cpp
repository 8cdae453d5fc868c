#include "app/GameMain.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>

#include "app/CommandLine.h"
#include "engine/Engine.h"
#include "engine/platform/DataDir.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

std::atomic<bool> g_stopSignal{false};

void OnSignal(int) { g_stopSignal = true; }

// The scenes the game registers. Until the game's own scenes exist, the start
// scene is empty and the binary says so.
void RegisterScenes() {
    SceneManager::RegisterScene(0, "Start", [] { GameObject::Create("Start"); });
}

int RunFrames(Engine& engine, const AppOptions& o) {
    using Clock = std::chrono::steady_clock;
    const bool fixedStep = o.headless || o.frames > 0;
    auto last = Clock::now();
    for (int frame = 0; !engine.quitRequested(); ++frame) {
        if (o.frames > 0 && frame >= o.frames) break;
        if (g_stopSignal) engine.RequestQuit(0);
        double dt = 1.0 / 60.0;
        if (!fixedStep) {
            auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        engine.Tick(dt);
    }
    return engine.exitCode();
}

}  // namespace

int GameMain(int argc, char** argv) {
    ParseResult parsed = ParseCommandLine(argc, argv);
    if (parsed.action == ParseResult::Action::Exit) return parsed.exitCode;
    const AppOptions& o = parsed.options;

    std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    if (!EnsureDir(dataDir)) return 1;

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
        Engine engine;
        RegisterScenes();
        SceneManager::LoadScene(0);
        Log::Info("Stuntyard engine started with an empty start scene (no game scenes yet)");
        code = RunFrames(engine, o);
    }
    // A normal quit saves.
    PlayerPrefs::Close();
    Log::SetFile("");
    return code;
}
