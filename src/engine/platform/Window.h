#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context. As an engine
// system it pumps SDL's events at the start of every frame (handing each one to
// the SdlEvents listeners) and presents the drawn frame at its end.
#include <memory>
#include <string>

#include "engine/time/Engine.h"

struct SDL_Window;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Stuntyard";
    bool fullscreen = false;
    // Waits for the display's refresh when presenting (adaptive where the driver has it).
    bool vsync = true;
};

class Window : public EngineSystem {
public:
    // --- Life ---------------------------------------------------------------------------
    // Opens the window and makes its GL context current; nullptr (with `error` set)
    // when SDL's video or a 3.3 core context is not available.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // --- Frame hooks ----------------------------------------------------------------------
    // Pumps events: quit requests end the run, resizes update Screen, F11 or Alt+Enter
    // toggle full screen; every event is also handed to the SdlEvents listeners.
    void BeginFrame() override;
    // Shows the frame the renderer drew.
    void EndFrame() override;

    // --- State ---------------------------------------------------------------------------------
    bool fullscreen() const { return fullscreen_; }
    // Borderless full screen at the desktop's resolution, or back to the window.
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    // Swap interval in force: 0 off, 1 on, -1 adaptive.
    int swapInterval() const { return swapInterval_; }
    int drawableWidth() const;
    int drawableHeight() const;
    // The SDL video driver in use ("x11", "wayland", "offscreen", ...).
    std::string videoDriver() const;
    SDL_Window* sdlWindow() const { return window_; }

    // --- GL ---------------------------------------------------------------------------------------
    // Entry point lookup for the renderer (the context must be current).
    static void* GetProcAddress(const char* name);

    // Only Create makes windows (it must finish the GL set-up before anyone draws).
    class PassKey {
        friend class Window;
        PassKey() = default;
    };
    explicit Window(PassKey) {}

private:
    void RefreshSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    int swapInterval_ = 0;
    int sleepTimeoutApplied_ = -100;
};
