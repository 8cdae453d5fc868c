/*
 * Owns the window and renderer for the process and drives the engine's frames. Init builds them
 * step by step, and a failure at any step goes through GoHeadless, which undoes what exists so
 * far. Run ticks the engine and then takes the screenshot, so it must come before Shutdown, which
 * unregisters both systems before destroying them.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/time/Engine.h"

namespace {
struct PlatformState {
    PlatformMode mode = PlatformMode::Headless;
    bool videoInitialised = false;
    std::unique_ptr<Window> window;
    // Declared after the window so that static destruction, which runs in reverse order, also
    // destroys the renderer first.
    std::unique_ptr<Renderer> renderer;
    Engine* engine = nullptr;
};
PlatformState& State() {
    static PlatformState state;
    return state;
}

bool HaveDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // An explicit SDL driver choice counts: the user knows what they asked for.
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

// Callable from any stage of Init: resetting an empty pointer does nothing, and the video
// subsystem is only quit if it was started. No system needs unregistering here, because Init
// registers them after its last possible failure.
PlatformMode GoHeadless(const PlatformOptions& o, const std::string& why) {
    PlatformState& s = State();
    s.renderer.reset();
    s.window.reset();
    if (s.videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.videoInitialised = false;
    s.mode = PlatformMode::Headless;
    Screen::SetSize(o.width, o.height);
    Log::Info("Running headless: " + why);
    return s.mode;
}
}  // namespace

PlatformMode Platform::Init(const PlatformOptions& o) {
    PlatformState& s = State();
    // A repeated Init must first take the old pair out of the engine, since GoHeadless and the
    // assignments below would destroy them while still registered.
    if (s.window || s.renderer) Shutdown();
    s.engine = Engine::Instance();
    if (o.headless) return GoHeadless(o, "asked for");
    if (o.offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else {
        // An earlier offscreen run in this process must not keep the window off screen.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (!HaveDisplay()) return GoHeadless(o, "no display found");
    }
    // The SDL error text is copied into the argument before GoHeadless runs, so its clean-up
    // cannot change the message.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return GoHeadless(o, std::string("no video: ") + SDL_GetError());
    s.videoInitialised = true;

    // Offscreen frames have no display refresh to wait for, so vsync is off there whatever the
    // option says.
    WindowOptions wo{o.width, o.height, o.title, o.fullscreen, o.vsync && !o.offscreen};
    std::string error;
    s.window = Window::Create(wo, &error);
    if (!s.window) return GoHeadless(o, error);
    s.renderer = std::make_unique<Renderer>(&Window::GetProcAddress);
    if (!s.renderer->ok()) return GoHeadless(o, "the OpenGL driver lacks what the renderer needs");

    s.mode = o.offscreen ? PlatformMode::Offscreen : PlatformMode::Windowed;
    if (s.engine) {
        s.engine->AddSystem(s.window.get());
        s.engine->AddSystem(s.renderer.get());
    }
    Log::Info(std::string(o.offscreen ? "Offscreen" : "Window") + " " + std::to_string(Screen::width()) + "x" +
              std::to_string(Screen::height()) + " on " + s.window->videoDriver() + ", " + s.renderer->driverInfo());
    return s.mode;
}

void Platform::Shutdown() {
    PlatformState& s = State();
    // Only touch the engine Init registered with, and only while it is still current.
    Engine* e = Engine::Instance();
    // If the engine was replaced since Init, the new one never had these systems added here, so it
    // is left alone.
    if (e && e == s.engine) {
        if (s.renderer) e->RemoveSystem(s.renderer.get());
        if (s.window) e->RemoveSystem(s.window.get());
    }
    s.renderer.reset();
    s.window.reset();
    if (s.videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.videoInitialised = false;
    s.engine = nullptr;
    s.mode = PlatformMode::Headless;
}

PlatformMode Platform::mode() { return State().mode; }
Window* Platform::window() { return State().window.get(); }
Renderer* Platform::renderer() { return State().renderer.get(); }

int Platform::Run(const RunOptions& o) {
    Engine* e = Engine::Instance();
    if (!e) {
        Log::Error("Platform::Run needs an Engine");
        return 1;
    }
    double fixedDt = o.fixedDt;
    // Windowed and offscreen runs keep 0 and measure the clock below.
    if (fixedDt <= 0.0 && headless()) fixedDt = 1.0 / 60.0;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int frames = 0;
    // A negative count means no limit, while 0 runs no frame at all and goes straight to the exit
    // code and screenshot.
    while (!e->quitRequested() && (o.frames < 0 || frames < o.frames)) {
        double dt = fixedDt;
        if (dt <= 0.0) {
            const auto now = Clock::now();
            // The first measured step is the short time since the clock was read just before the
            // loop, so loading time is not counted.
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        e->Tick(dt);
        ++frames;
    }
    int code = e->exitCode();
    if (!o.screenshotPath.empty()) {
        Renderer* r = renderer();
        if (!r) {
            Log::Error("Screenshot " + o.screenshotPath + " not written: running headless, nothing is drawn");
            // An exit code the engine already set wins; only 0 is turned into 1.
            code = code ? code : 1;
        } else if (!r->SaveScreenshot(o.screenshotPath)) {
            code = code ? code : 1;
        }
    }
    return code;
}
