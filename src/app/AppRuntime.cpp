#include "app/AppRuntime.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/ui/EventSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIContext.h"
#include "engine/ui/UIJoystick.h"
#include "engine/vehicle/VehicleButtons.h"

AppRuntime::AppRuntime(const RuntimeOptions& o) {
    engine_ = std::make_unique<Engine>();
    // The window goes first so its event pump runs before input reads the frame.
    PlatformOptions po;
    po.headless = o.headless;
    po.offscreen = o.offscreen;
    po.width = o.width;
    po.height = o.height;
    po.fullscreen = o.fullscreen;
    headless_ = Platform::Init(po) == PlatformMode::Headless;
    // The renderer tells the UI the window's size every frame; with no renderer the
    // UI lays out (and hit-tests) for the size the headless run was started with.
    if (headless_) UIContext::Instance().SetScreenSize(Screen::width(), Screen::height());

    input_ = std::make_unique<InputSystem>();
    if (!headless_) sdlInput_ = std::make_unique<SdlInputBackend>(*input_);
    events_ = std::make_unique<EventSystem>(engine_.get());
    audio_ = std::make_unique<AudioSystem>(AudioSystem::CreateBackend(headless_));
    physics_ = std::make_unique<PhysicsWorld>();

    // Pointers (mouse and every finger) reach the UI in its own window pixels.
    EventSystem* events = events_.get();
    Input::SetPointerSink([events](int id, Vector2 pos, PointerPhase phase) {
        if (phase == PointerPhase::Lost)
            events->FeedPointerLost(id);
        else
            events->FeedPointer(id, pos, phase != PointerPhase::Up);
    });
    // Input scripts press the on-screen vehicle buttons by name and tap buttons by
    // their object's name, the way a finger would.
    Input::SetUiButtonHandler([](const std::string& name, bool down) {
        if (VehicleButtons* buttons = VehicleButtons::Current())
            buttons->Press(name, down);
        else
            Log::Warning("Input script: no vehicle buttons in this scene for '" + name + "'");
    });
    Input::SetTapHandler([](const std::string& name) {
        GameObject* go = GameObject::Find(name);
        Button* button = go ? go->GetComponent<Button>() : nullptr;
        if (button)
            button->Press();
        else
            Log::Warning("Input script: no shown button named '" + name + "' to tap");
    });
    // The on-screen stick feeds the axes the game reads by name.
    joystickAxes_[0] = Input::RegisterVirtualAxis(
        "HorizontalJoystick", [] { return UIJoystick::GetAxis("HorizontalJoystick"); });
    joystickAxes_[1] = Input::RegisterVirtualAxis(
        "VerticalJoystick", [] { return UIJoystick::GetAxis("VerticalJoystick"); });
}

AppRuntime::~AppRuntime() {
    Input::SetPointerSink(nullptr);
    Input::SetUiButtonHandler(nullptr);
    Input::SetTapHandler(nullptr);
    Input::UnregisterVirtualAxis(joystickAxes_[0]);
    Input::UnregisterVirtualAxis(joystickAxes_[1]);
    // The scene goes first, while every system its components talk to still exists;
    // the engine last, since systems unregister from it.
    engine_->DestroyAllObjects();
    physics_.reset();
    audio_.reset();
    events_.reset();
    sdlInput_.reset();
    input_.reset();
    Platform::Shutdown();
    engine_.reset();
}
