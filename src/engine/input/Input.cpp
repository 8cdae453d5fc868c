/*
 * Answers the game's input queries by forwarding them to whichever InputSystem exists at the
 * moment of the call. Without one, keys, buttons, pointer and tilt read as neutral values, so
 * callers need no check of their own, while axes fall back to the virtual axes in InputRouting.
 * Registrations and hooks go straight to InputRouting and so work with or without a system.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/InputRouting.h"
#include "engine/input/InputSystem.h"

namespace {
bool ButtonEdge(std::string_view name, int edge) {
    InputSystem* in = InputSystem::Instance();
    if (!in) return false;
    // This tests whether there is an answer, not whether the button is pressed: a known button
    // that is up returns false here and never reaches the warning.
    if (auto v = in->Button(name, edge)) return *v;
    // The prefix keeps button names apart from other names in the shared set of warnings. The
    // three edges share one entry, so polling an unknown name every frame logs it once.
    if (InputRouting::Instance().FirstMissing("button:" + std::string(name)))
        Log::Warning("Input button '" + std::string(name) + "' is not set up");
    return false;
}

bool MouseKey(int button, bool (InputSystem::*read)(KeyCode) const) {
    InputSystem* in = InputSystem::Instance();
    if (!in || button < 0 || button > 2) return false;
    // Adding the index relies on the three mouse keys being consecutive in KeyCode. The range
    // check above keeps the sum from reaching other keys.
    return (in->*read)(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button));
}
}  // namespace

float Input::GetAxis(std::string_view axisName) {
    if (InputSystem* in = InputSystem::Instance()) return in->Axis(axisName, false);
    // With no system there is no smoothing either, so this gives the same value as GetAxisRaw.
    return InputRouting::Instance().ReadVirtualAxis(axisName).value_or(0.f);
}

float Input::GetAxisRaw(std::string_view axisName) {
    if (InputSystem* in = InputSystem::Instance()) return in->Axis(axisName, true);
    return InputRouting::Instance().ReadVirtualAxis(axisName).value_or(0.f);
}

bool Input::GetButton(std::string_view buttonName) { return ButtonEdge(buttonName, 0); }
bool Input::GetButtonDown(std::string_view buttonName) { return ButtonEdge(buttonName, 1); }
bool Input::GetButtonUp(std::string_view buttonName) { return ButtonEdge(buttonName, 2); }

bool Input::GetKey(KeyCode key) {
    InputSystem* in = InputSystem::Instance();
    return in && in->Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    InputSystem* in = InputSystem::Instance();
    return in && in->KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    InputSystem* in = InputSystem::Instance();
    return in && in->KeyUp(key);
}
bool Input::anyKey() {
    InputSystem* in = InputSystem::Instance();
    return in && in->AnyKey();
}
bool Input::anyKeyDown() {
    InputSystem* in = InputSystem::Instance();
    return in && in->AnyKeyDown();
}

bool Input::GetMouseButton(int button) { return MouseKey(button, &InputSystem::Key); }
bool Input::GetMouseButtonDown(int button) { return MouseKey(button, &InputSystem::KeyDown); }
bool Input::GetMouseButtonUp(int button) { return MouseKey(button, &InputSystem::KeyUp); }

Vector3 Input::mousePosition() {
    InputSystem* in = InputSystem::Instance();
    const Vector2 p = in ? in->mousePosition() : Vector2{};
    return {p.x, p.y, 0.f};
}

Vector2 Input::mouseScrollDelta() {
    InputSystem* in = InputSystem::Instance();
    return in ? in->scrollDelta() : Vector2{};
}

int Input::touchCount() {
    InputSystem* in = InputSystem::Instance();
    return in ? static_cast<int>(in->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    InputSystem* in = InputSystem::Instance();
    // Negative indexes must be turned away before the cast to size_t below.
    if (!in || index < 0 || index >= static_cast<int>(in->touches().size())) return Touch{};
    return in->touches()[static_cast<size_t>(index)];
}

Vector3 Input::acceleration() {
    InputSystem* in = InputSystem::Instance();
    return in ? in->acceleration() : Vector3{};
}

// read runs during later axis reads, so whatever it captures must outlive the registration.
uint64_t Input::RegisterVirtualAxis(std::string axisName, std::function<float()> read) {
    return InputRouting::Instance().AddVirtualAxis(std::move(axisName), std::move(read));
}

void Input::UnregisterVirtualAxis(uint64_t id) { InputRouting::Instance().RemoveVirtualAxis(id); }

// There is one sink at a time: a new one replaces the last.
void Input::SetPointerSink(std::function<void(int, Vector2, PointerPhase)> sink) {
    InputRouting::Instance().pointerSink = std::move(sink);
}

void Input::SetUiButtonHandler(std::function<void(const std::string&, bool)> handler) {
    InputRouting::Instance().uiButtonHandler = std::move(handler);
}

void Input::SetTapHandler(std::function<void(const std::string&)> handler) {
    InputRouting::Instance().tapHandler = std::move(handler);
}
