/*
 * Collects raw key, mouse, touch, stick and tilt input into one per-frame state and answers
 * queries about buttons, axes and touches from it. Feeding calls record held state, one-frame
 * edges and motion; pointer changes are also passed straight on to the routing's pointer sink.
 * BeginFrame fires due script events through those same feeding calls and then moves the keyboard
 * axes, so scripted keys count in that frame's axis step. EndFrame must run after the frame's
 * readers, because it wipes the edges, motion and lifted touches they look at.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/InputRouting.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"

InputSystem* InputSystem::instance_ = nullptr;

namespace {
// Named buttons and the keys that press them.
struct ButtonDef {
    std::string_view name;
    KeyCode keys[2];
};
// Either key of a pair presses the button, and one key may serve several names: JoystickButton0
// reports both Jump and Submit.
constexpr ButtonDef kButtons[] = {
    {"Jump", {KeyCode::Space, KeyCode::JoystickButton0}},
    {"Submit", {KeyCode::Return, KeyCode::JoystickButton0}},
    {"Cancel", {KeyCode::Escape, KeyCode::JoystickButton1}},
    {"Fire1", {KeyCode::LeftControl, KeyCode::Mouse0}},
};

// Keeps whichever value is pushed furthest from the centre.
void Furthest(float& best, float v) {
    // The strict comparison lets the earlier source win a tie: keys at 1 and a stick at -1 give 1.
    if (std::fabs(v) > std::fabs(best)) best = v;
}

float DeadZoned(float v) {
    const float a = std::fabs(v);
    if (a <= InputSystem::kDeadZone) return 0.f;
    return std::copysign(std::min(1.f, (a - InputSystem::kDeadZone) / (1.f - InputSystem::kDeadZone)), v);
}
}  // namespace

InputSystem::InputSystem() {
    if (instance_) Log::Warning("A second input system was created; it replaces the first as current");
    instance_ = this;
    InputRouting::Instance().ClearWarnings();
    // The engine is remembered because the destructor must leave the same one it joined, and only
    // while that one is still current.
    engine_ = Engine::Instance();
    if (engine_) engine_->AddSystem(this);
}

InputSystem::~InputSystem() {
    if (engine_ && Engine::Instance() == engine_) engine_->RemoveSystem(this);
    // A newer system may have taken over as current, in which case its pointer stays. Destroying
    // the newer one leaves no current system; the older is not restored.
    if (instance_ == this) instance_ = nullptr;
}

// --- Feeding -------------------------------------------------------------------------------

void InputSystem::SetKey(KeyCode key, bool down) {
    if (key == KeyCode::None || key == KeyCode::Count) return;
    KeyState& k = keys_[Index(key)];
    // Repeating the present state makes no new edge. A press and release within one frame leave
    // held false but both down and up true until EndFrame, so a quick tap is still seen.
    if (k.held == down) return;
    k.held = down;
    (down ? k.down : k.up) = true;
}

// Flips y on the way out, since positions here count from the bottom and the sink's count from the
// top: on a 1080-pixel-high screen, y 1000 becomes 80.
void InputSystem::Sink(int pointer, Vector2 position, PointerPhase phase) {
    if (auto& sink = InputRouting::Instance().pointerSink)
        sink(pointer, {position.x, static_cast<float>(Screen::height()) - position.y}, phase);
}

void InputSystem::SetMouseButton(int button, bool down) {
    if (button < 0 || button > 2) return;
    // Relies on Mouse0, Mouse1 and Mouse2 being consecutive in KeyCode.
    const KeyCode key = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
    // Checked here as well as in SetKey so that the sink gets no second Down or Up. This also
    // drops a real left press while a finger already holds Mouse0.
    if (keys_[Index(key)].held == down) return;
    SetKey(key, down);
    if (button == 0) Sink(-1, mouse_, down ? PointerPhase::Down : PointerPhase::Up);
}

void InputSystem::SetMousePosition(Vector2 position) {
    // The first known position has nothing to be measured from, so it adds no motion; otherwise
    // the mouse would seem to leap from the origin.
    if (mouseKnown_) mouseDelta_ += position - mouse_;
    mouse_ = position;
    mouseKnown_ = true;
    Sink(-1, position, PointerPhase::Move);
}

void InputSystem::AddMouseScroll(Vector2 delta) { scroll_ += delta; }

Touch* InputSystem::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void InputSystem::TouchBegin(int fingerId, Vector2 position) {
    Touch* t = FindTouch(fingerId);
    // A finger that lifted earlier in this frame is still listed until EndFrame. Landing again
    // reuses its entry, which keeps one entry per finger id.
    if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) return;
    if (!t) {
        touches_.push_back(Touch{});
        t = &touches_.back();
    }
    *t = Touch{fingerId, position, {}, TouchPhase::Began, 1};
    // The first finger on the glass is also the mouse, as on a phone: it jumps the
    // pointer there (no motion counted) and presses button 0.
    if (primaryFinger_ < 0 && !keys_[Index(KeyCode::Mouse0)].held) {
        primaryFinger_ = fingerId;
        mouse_ = position;
        mouseKnown_ = true;
        SetKey(KeyCode::Mouse0, true);
    }
    Sink(fingerId, position, PointerPhase::Down);
}

void InputSystem::TouchMove(int fingerId, Vector2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    // Several moves in one frame add up, so the delta covers the whole distance since the last
    // EndFrame.
    t->deltaPosition += position - t->position;
    t->position = position;
    // A finger that lands and moves in the same frame stays Began, so readers do not miss the
    // landing.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (fingerId == primaryFinger_) {
        mouseDelta_ += position - mouse_;
        mouse_ = position;
    }
    Sink(fingerId, position, PointerPhase::Move);
}

void InputSystem::TouchEnd(int fingerId, Vector2 position, bool canceled) {
    Touch* t = FindTouch(fingerId);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    // The entry stays in the list with its final phase for the rest of the frame; EndFrame removes
    // it.
    t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    if (fingerId == primaryFinger_) {
        mouseDelta_ += position - mouse_;
        mouse_ = position;
        // Other fingers still down do not inherit the mouse role. It goes to the next finger that
        // lands while Mouse0 is up.
        primaryFinger_ = -1;
        SetKey(KeyCode::Mouse0, false);
    }
    Sink(fingerId, position, canceled ? PointerPhase::Lost : PointerPhase::Up);
}

void InputSystem::SetGamepadStick(Vector2 stick) {
    stick_ = {std::clamp(stick.x, -1.f, 1.f), std::clamp(stick.y, -1.f, 1.f)};
}

void InputSystem::SetAcceleration(Vector3 g) { acceleration_ = g; }

void InputSystem::SetAxisValue(std::string axisName, float value) {
    scriptedAxes_[std::move(axisName)] = std::clamp(value, -1.f, 1.f);
}

void InputSystem::ReleaseAll() {
    for (size_t i = 1; i < kKeyCount; ++i) {
        const auto key = static_cast<KeyCode>(i);
        // Mouse0 is left for the steps below, which release it through TouchEnd or SetMouseButton
        // so the pointer sink hears of it too.
        if (keys_[i].held && key != KeyCode::Mouse0) SetKey(key, false);
    }
    // Ids are gathered first because TouchEnd calls out to the sink, and the walk over touches_
    // should be finished by then.
    std::vector<int> fingers;
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) fingers.push_back(t.fingerId);
    for (int f : fingers) TouchEnd(f, FindTouch(f)->position, true);
    // Does nothing if ending the primary finger has already released the button; otherwise a held
    // mouse button sends its Up here.
    SetMouseButton(0, false);
    stick_ = {};
}

// --- Scripts ----------------------------------------------------------------------------------

void InputSystem::PlayScript(InputScript script) {
    script_ = std::move(script);
    scriptNext_ = 0;
    scriptStart_ = Time::realtimeAsDouble();
}

void InputSystem::Fire(const InputScriptEvent& e) {
    using Kind = InputScriptEvent::Kind;
    auto& routing = InputRouting::Instance();
    switch (e.kind) {
        case Kind::Key: SetKey(e.key, e.down); break;
        case Kind::Axis: SetAxisValue(e.name, e.value); break;
        // Scripted pointers take the same path as real fingers, so the first one down also moves
        // the mouse and presses Mouse0.
        case Kind::PointerDown: TouchBegin(e.pointer, e.position); break;
        case Kind::PointerMove: TouchMove(e.pointer, e.position); break;
        case Kind::PointerUp: TouchEnd(e.pointer, e.position); break;
        case Kind::Button:
            if (routing.uiButtonHandler)
                routing.uiButtonHandler(e.name, e.down);
            else
                Log::Warning("Input script: nothing handles the on-screen button '" + e.name + "'");
            break;
        case Kind::Tap:
            if (routing.tapHandler)
                routing.tapHandler(e.name);
            else
                Log::Warning("Input script: nothing handles a tap on '" + e.name + "'");
            break;
    }
}

// --- Reading ------------------------------------------------------------------------------------

float InputSystem::KeyAxis::Target(const InputSystem& in) const {
    const bool neg = in.Key(negative[0]) || in.Key(negative[1]);
    const bool pos = in.Key(positive[0]) || in.Key(positive[1]);
    // Opposite directions held together cancel to 0.
    return (pos ? 1.f : 0.f) - (neg ? 1.f : 0.f);
}

// Combines the sources for one name and returns the value furthest from 0. `raw` bypasses only the
// keyboard smoothing; the stick is unsmoothed either way. Mouse axes are not clamped: 30 pixels of
// motion read as 3.
float InputSystem::Axis(std::string_view name, bool raw) {
    float best = 0.f;
    bool known = true;
    if (name == "Horizontal") {
        Furthest(best, raw ? horizontal_.Target(*this) : horizontal_.value);
        Furthest(best, DeadZoned(stick_.x));
    } else if (name == "Vertical") {
        Furthest(best, raw ? vertical_.Target(*this) : vertical_.value);
        Furthest(best, DeadZoned(stick_.y));
    } else if (name == "Mouse X") {
        best = mouseDelta_.x * kMouseScale;
    } else if (name == "Mouse Y") {
        best = mouseDelta_.y * kMouseScale;
    } else {
        known = false;
    }
    // A scripted axis can add to a built-in name or create a new one. Once set it stays known,
    // even at 0, so it raises no warning.
    if (auto it = scriptedAxes_.find(name); it != scriptedAxes_.end()) {
        Furthest(best, it->second);
        known = true;
    }
    if (auto v = InputRouting::Instance().ReadVirtualAxis(name)) {
        Furthest(best, *v);
        known = true;
    }
    if (!known && InputRouting::Instance().FirstMissing(name))
        Log::Warning("Input axis '" + std::string(name) + "' is not set up");
    return best;
}

// Returns nullopt for an unknown name, which differs from false for a known button that is not
// pressed. Edges are per key: pressing Space while JoystickButton0 is held reports Jump down
// again.
std::optional<bool> InputSystem::Button(std::string_view name, int edge) {
    for (const ButtonDef& b : kButtons) {
        if (b.name != name) continue;
        for (KeyCode k : b.keys) {
            const KeyState& s = keys_[Index(k)];
            if (edge == 0 ? s.held : edge == 1 ? s.down : s.up) return true;
        }
        return false;
    }
    return std::nullopt;
}

bool InputSystem::AnyKey() const {
    // Starts at 1 because slot 0 is KeyCode::None, which SetKey refuses to write.
    for (size_t i = 1; i < kKeyCount; ++i)
        if (keys_[i].held) return true;
    return false;
}

bool InputSystem::AnyKeyDown() const {
    for (size_t i = 1; i < kKeyCount; ++i)
        if (keys_[i].down) return true;
    return false;
}

Vector3 InputSystem::acceleration() const {
    if (accelerometer_) return acceleration_;
    // Without a sensor, the smoothed horizontal keys imitate sideways tilt of up to half a g.
    return {horizontal_.value * 0.5f, 0.f, 0.f};
}

// --- The frame ------------------------------------------------------------------------------------

void InputSystem::BeginFrame() {
    // A handler may start another script mid-way (PlayScript): re-read it each time.
    while (script_) {
        const auto& events = script_->events();
        if (scriptNext_ >= events.size()) {
            script_.reset();
            break;
        }
        // The small tolerance keeps rounding in the subtraction from delaying an event by a frame
        // when its time has just been reached.
        if (events[scriptNext_].t > Time::realtimeAsDouble() - scriptStart_ + 1e-9) break;
        // Copied, and the index advanced, before firing: a handler that calls PlayScript replaces
        // the list this event lives in and resets the index to 0.
        const InputScriptEvent e = events[scriptNext_++];
        Fire(e);
    }

    // Keyboard axes move in real time, so they keep working in a paused menu.
    const float dt = Time::unscaledDeltaTime();
    for (KeyAxis* axis : {&horizontal_, &vertical_}) {
        const float target = axis->Target(*this);
        if (target != 0.f) {
            // Reversing snaps through the centre instead of gliding back across it.
            if (axis->value * target < 0.f) axis->value = 0.f;
            // At 3 units per second a held key takes a third of a second to reach full deflection:
            // 0.05 per frame at 60 frames per second, so 20 frames.
            axis->value = Mathf::MoveTowards(axis->value, target, kSensitivity * dt);
        } else {
            axis->value = Mathf::MoveTowards(axis->value, 0.f, kGravity * dt);
        }
    }
}

void InputSystem::EndFrame() {
    for (KeyState& k : keys_) k.down = k.up = false;
    mouseDelta_ = {};
    scroll_ = {};
    // Lifted fingers go first; the ones left become Stationary until a move arrives in the next
    // frame.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}
