#pragma once
// The presentation layer's front door for main(): opens the window and the
// renderer (or chooses headless), registers them with the engine, runs the frame
// loop and takes it all down again.
//
//   Engine engine;                       // the engine must exist first
//   Platform::Init({.headless = flags.headless});
//   ... build scenes, add input/UI/audio systems ...
//   int code = Platform::Run({.frames = flags.frames, .screenshotPath = flags.screenshot});
//   Platform::Shutdown();
//
// Modes:
//   Windowed  an SDL window on the desktop (X11 or Wayland).
//   Offscreen SDL's offscreen video driver: a real GL context (EGL, Mesa's llvmpipe
//             when there is no GPU) with nothing on screen. Screenshots work here
//             without any X server, which is how CI takes them.
//   Headless  no window, no GL: the renderer does not exist and the same scenes run
//             with every render component in place but undrawn. Chosen by
//             `headless`, or when no display is found and offscreen was not asked.
#include <string>

class Window;
class Renderer;

enum class PlatformMode { Headless, Windowed, Offscreen };

struct PlatformOptions {
    bool headless = false;
    // Draw with SDL's offscreen driver (no window on screen; screenshots and benchmarks).
    bool offscreen = false;
    int width = 1280;
    int height = 720;
    std::string title = "Stuntyard";
    bool fullscreen = false;
    bool vsync = true;
};

struct RunOptions {
    // Stop after this many frames (-1: run until something requests quit).
    int frames = -1;
    // Seconds per frame; 0 measures real time. Headless runs with 0 use 1/60 s,
    // as there is no display to pace them and repeatable runs are what they are for.
    double fixedDt = 0.0;
    // Written as a PNG after the last frame when not empty (needs a renderer).
    std::string screenshotPath;
};

class Platform {
public:
    // --- Life ------------------------------------------------------------------------------
    // Brings up the presentation for the current Engine and registers the window
    // (first, so its event pump runs before other systems' BeginFrame) and the
    // renderer as engine systems. Falls back to headless, with one log line saying
    // why, when the window or GL cannot be had. Returns the mode it ended up in.
    static PlatformMode Init(const PlatformOptions& options);
    // Unregisters and destroys the renderer and the window, in that order (GL objects
    // die while their context lives). Safe to call when Init was not.
    static void Shutdown();

    // --- State ----------------------------------------------------------------------------------
    static PlatformMode mode();
    static bool headless() { return mode() == PlatformMode::Headless; }
    // nullptr in headless mode.
    static Window* window();
    static Renderer* renderer();

    // --- The loop ----------------------------------------------------------------------------------
    // Ticks the engine until quit is requested or `options.frames` have run, then
    // writes the screenshot if one was asked for. Returns the engine's exit code
    // (1 when a requested screenshot could not be written).
    static int Run(const RunOptions& options);
};
