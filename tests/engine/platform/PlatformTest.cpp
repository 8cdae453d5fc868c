/*
 * Runs the platform layer without a display, then with SDL's offscreen driver, and checks that
 * scenes, frame counting, events and shutdown behave in both. The headless tests call Init, Run
 * and Shutdown themselves. The window tests share a fixture that initialises a small offscreen
 * window, pushes synthetic SDL events and ticks the engine to have them handled. Platform, screen
 * size and event hub are reached through static access, so a test must undo what it set up before
 * the next one starts.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "support/TestWorld.h"

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // A null value means the variable is unset for the scope, not set to an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Platform, HeadlessRunsTheSameScenesWithNothingDrawn) {
    TestWorld w;
    PlatformOptions o;
    o.headless = true;
    o.width = 1024;
    o.height = 576;
    EXPECT_EQ(Platform::Init(o), PlatformMode::Headless);
    EXPECT_EQ(Platform::window(), nullptr);
    EXPECT_EQ(Platform::renderer(), nullptr);
    EXPECT_EQ(Renderer::Instance(), nullptr);
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_EQ(Screen::height(), 576);
    EXPECT_TRUE(w.log().Contains("Running headless: asked for"));
    // Render components still exist and work.
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    GameObject::Create("Box")->AddComponent<MeshRenderer>(Mesh::Box(), Material::Create());
    EXPECT_EQ(Camera::Rendering(), cam);
    // Frames are counted relative to this value, so the test does not depend on the counter
    // starting at zero.
    const uint64_t before = Time::frameCount();
    RunOptions run;
    run.frames = 3;
    EXPECT_EQ(Platform::Run(run), 0);
    EXPECT_EQ(Time::frameCount(), before + 3);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.f / 60.f, 1e-6f) << "headless frames are a fixed 1/60 s";
    // A screenshot needs a renderer: the run says so and fails.
    run.frames = 1;
    run.screenshotPath = testing::TempDir() + "/never.png";
    EXPECT_EQ(Platform::Run(run), 1);
    EXPECT_TRUE(w.log().Contains("not written: running headless"));
    Platform::Shutdown();
    // The screen size stays behind after shutdown, so 1280 by 720 is set again before other tests
    // read it.
    Screen::SetSize(1280, 720);
}

TEST(Platform, NoDisplayMeansHeadlessUnlessOffscreenIsAsked) {
    TestWorld w;
    // SDL_VIDEODRIVER is cleared too, because it can name a driver even when neither display
    // variable is set.
    ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
    EXPECT_EQ(Platform::Init({}), PlatformMode::Headless);
    EXPECT_TRUE(w.log().Contains("Running headless: no display found"));
    Platform::Shutdown();
}

TEST(Platform, RunStopsWhenQuitIsRequested) {
    TestWorld w;
    PlatformOptions o;
    o.headless = true;
    Platform::Init(o);
    const uint64_t before = Time::frameCount();
    // The component compares against an absolute frame number: if the counter stands at 10
    // beforehand, it asks to quit in frame 15, and the run must end without starting frame 16.
    struct Quitter : Component {
        uint64_t at = 0;
        void Update() override {
            if (Time::frameCount() >= at) Engine::Instance()->RequestQuit(7);
        }
    };
    GameObject::Create("Quitter")->AddComponent<Quitter>()->at = before + 5;
    RunOptions run;
    // An upper bound, so a quit request that went unnoticed would fail the checks below instead of
    // hanging the test.
    run.frames = 1000;
    EXPECT_EQ(Platform::Run(run), 7);
    EXPECT_EQ(Time::frameCount(), before + 5);
    Platform::Shutdown();
}

class OffscreenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions o;
        o.offscreen = true;
        o.width = 320;
        o.height = 200;
        if (Platform::Init(o) != PlatformMode::Offscreen)
            GTEST_SKIP() << "No OpenGL context could be created with SDL's offscreen driver; window tests skipped";
    }
    // GoogleTest calls this after a skipped SetUp as well, and some tests never add the listener,
    // so removing an unregistered listener has to be harmless.
    void TearDown() override {
        SdlEvents::Instance().RemoveListener(&listener);
        Platform::Shutdown();
        Screen::SetSize(1280, 720);
    }
    static SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        return e;
    }
    struct Counter : SdlEventListener {
        std::vector<Uint32> types;
        void OnSdlEvent(const SDL_Event& e) override { types.push_back(e.type); }
    } listener;
    // As a member, the world exists before SetUp initialises the platform and lives until after
    // TearDown has shut it down.
    TestWorld w;
};

TEST_F(OffscreenWindow, PumpsEventsToListenersAndEndsTheRunOnQuit) {
    ASSERT_NE(Platform::window(), nullptr);
    EXPECT_EQ(Platform::window()->videoDriver(), "offscreen");
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 200);
    SdlEvents::Instance().AddListener(&listener);
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    // Pushed events wait in SDL's queue; a tick is what pumps them to the listeners.
    w.Tick();
    EXPECT_NE(std::find(listener.types.begin(), listener.types.end(), static_cast<Uint32>(SDL_USEREVENT)),
              listener.types.end());
    EXPECT_FALSE(w.engine().quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    w.Tick();
    EXPECT_TRUE(w.engine().quitRequested());
    EXPECT_EQ(w.engine().exitCode(), 0);
}

TEST_F(OffscreenWindow, F11AndAltEnterToggleFullScreen) {
    Window& win = *Platform::window();
    ASSERT_FALSE(win.fullscreen());
    SDL_Event f11 = Key(SDLK_F11);
    SDL_PushEvent(&f11);
    w.Tick();
    EXPECT_TRUE(win.fullscreen());
    EXPECT_TRUE(Screen::fullScreen());
    SDL_Event altEnter = Key(SDLK_RETURN, KMOD_LALT);
    SDL_PushEvent(&altEnter);
    w.Tick();
    EXPECT_FALSE(win.fullscreen());
    // Sent while the window is not full screen, so a wrongly accepted Enter would show as a switch
    // to full screen.
    SDL_Event plainEnter = Key(SDLK_RETURN);
    SDL_PushEvent(&plainEnter);
    w.Tick();
    EXPECT_FALSE(win.fullscreen()) << "Enter alone is a game key";
    // Game code asks through Screen; the window follows at the next frame.
    Screen::SetFullScreen(true);
    w.Tick();
    EXPECT_TRUE(win.fullscreen());
}

TEST_F(OffscreenWindow, ShutdownLeavesTheEngineWithoutPresentationSystems) {
    ASSERT_NE(Renderer::Instance(), nullptr);
    w.Tick();
    // TearDown calls Shutdown again, so a second call must be tolerated.
    Platform::Shutdown();
    EXPECT_EQ(Renderer::Instance(), nullptr);
    EXPECT_EQ(Platform::window(), nullptr);
    w.Frames(2);  // nothing registered may be touched any more
    EXPECT_EQ(Platform::mode(), PlatformMode::Headless);
}

}  // namespace
