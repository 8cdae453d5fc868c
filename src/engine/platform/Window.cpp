/*
 * Creates the SDL window with its OpenGL context and keeps it in step with Screen. BeginFrame
 * first applies the full-screen and sleep requests stored there, then pumps events, handling its
 * own before passing each one to the listeners. Size changes flow the other way, from SDL's
 * drawable size into Screen. EndFrame swaps the buffers once the frame is drawn.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEvents.h"

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    // Reads SDL's last error at once, while the half-built window still exists, so the
    // destructor's SDL calls cannot overwrite the message.
    auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return fail("SDL video is not initialised");
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own targets (with their own depth and antialiasing);
    // the window only needs a colour buffer to present them.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // From here on an early return destroys w, and the destructor frees only the handles that were
    // created.
    auto w = std::make_unique<Window>(PassKey{});
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) return fail("Cannot create the window");
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) return fail("Cannot create an OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(w->window_, w->context_);
    w->fullscreen_ = options.fullscreen;
    // Without this, Screen would still hold its old value and the first BeginFrame would switch
    // the window back.
    Screen::SetFullScreen(w->fullscreen_);

    // Adaptive vsync where the driver has it (no stutter when a frame runs late),
    // else plain vsync, else none.
    w->swapInterval_ = 0;
    if (options.vsync) {
        if (SDL_GL_SetSwapInterval(-1) == 0) w->swapInterval_ = -1;
        else if (SDL_GL_SetSwapInterval(1) == 0) w->swapInterval_ = 1;
    }
    // Turns waiting off explicitly, because a driver may start with it on.
    if (w->swapInterval_ == 0) SDL_GL_SetSwapInterval(0);
    w->RefreshSize();
    return w;
}

Window::~Window() {
    // The context goes before the window it was created for.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

void* Window::GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

std::string Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

void Window::RefreshSize() { Screen::SetSize(drawableWidth(), drawableHeight()); }

void Window::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Full screen switch failed: ") + SDL_GetError());
        // Puts the stored request back to the real state; otherwise BeginFrame would see a
        // difference and retry the failed switch every frame.
        Screen::SetFullScreen(fullscreen_);
        return;
    }
    fullscreen_ = on;
    Screen::SetFullScreen(on);
    RefreshSize();
}

void Window::BeginFrame() {
    // Requests made through Screen during the last frame.
    if (Screen::fullScreen() != fullscreen_) SetFullscreen(Screen::fullScreen());
    // The applied value starts at -100, which matches neither named setting, so the first frame
    // applies even the default SystemSetting.
    if (Screen::sleepTimeout() != sleepTimeoutApplied_) {
        sleepTimeoutApplied_ = Screen::sleepTimeout();
        if (sleepTimeoutApplied_ == Screen::NeverSleep) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (Engine* engine = Engine::Instance()) engine->RequestQuit(0);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    RefreshSize();
                break;
            case SDL_KEYDOWN:
                // Holding the key down sends repeats, which would flip the mode back and forth.
                if (!e.key.repeat) {
                    const SDL_Keycode k = e.key.keysym.sym;
                    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                    if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) ToggleFullscreen();
                }
                break;
            default:
                break;
        }
        // Dispatch comes after the window's own handling, so on a resize listeners already read
        // the new size from Screen. Events the window acted on, such as F11, are passed on too.
        SdlEvents::Instance().Dispatch(e);
    }
}

void Window::EndFrame() { SDL_GL_SwapWindow(window_); }
