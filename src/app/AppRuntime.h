#pragma once
// Everything a running game needs around its scenes: the engine, the window and
// renderer (or none, headless), input with its SDL backend, the UI's event
// system, audio and physics, and the wiring between them. The binary makes one;
// scenario tests make a headless one.
#include <memory>
#include <string>

class Engine;
class InputSystem;
class SdlInputBackend;
class EventSystem;
class AudioSystem;
class PhysicsWorld;

struct RuntimeOptions {
    bool headless = false;
    bool offscreen = false;  // a real GL context with nothing on screen (screenshots)
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
};

class AppRuntime {
public:
    explicit AppRuntime(const RuntimeOptions& options);
    ~AppRuntime();
    AppRuntime(const AppRuntime&) = delete;
    AppRuntime& operator=(const AppRuntime&) = delete;

    Engine& engine() { return *engine_; }
    InputSystem& input() { return *input_; }
    EventSystem& events() { return *events_; }
    AudioSystem& audio() { return *audio_; }
    PhysicsWorld& physics() { return *physics_; }
    bool headless() const { return headless_; }

private:
    bool headless_ = true;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<SdlInputBackend> sdlInput_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<PhysicsWorld> physics_;
    uint64_t joystickAxes_[2] = {0, 0};
};
