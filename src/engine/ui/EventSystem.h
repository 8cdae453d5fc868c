#pragma once
// Routes pointers and navigation to the UI. At the start of each frame it lays
// out the canvases, then hit-tests each pointer against the raycast-target
// graphics front to back and delivers enter/exit, down/up, click and drag
// events. Every pointer is independent (the mouse is kMousePointerId, touches
// use their finger index), so one finger can hold the gas pedal while another
// steers. Keyboard and gamepad move a focus between selectables and submit it.
//
// Input reaches it through Feed* calls: the input backend makes them (directly
// or as a UIPointerSource polled each frame), tests make them by hand. Events
// fed between frames are delivered, in order, at the next frame's start.
#include <map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/time/Engine.h"
#include "engine/ui/UIEvents.h"

class EventSystem;
class Graphic;

// Something that knows the pointers (the input backend): polled at every frame start.
class UIPointerSource {
public:
    virtual ~UIPointerSource() = default;
    // Feed this frame's pointer, navigation and submit events into `events`.
    virtual void FeedUI(EventSystem& events) = 0;
};

struct UIRaycastHit {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
};

class EventSystem : public EngineSystem {
public:
    // Joins `engine`'s frame (when given) and becomes the current event system.
    explicit EventSystem(Engine* engine = Engine::Instance());
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The event system in charge (the last one made; nullptr once it is gone).
    static EventSystem* current();

    // --- Feeding input ------------------------------------------------------------------------
    // A pointer's position (window pixels, top-left origin) and whether it is pressed.
    void FeedPointer(int pointerId, Vector2 screenPos, bool down);
    // A touch cancelled or the mouse gone: released without a click, then forgotten.
    void FeedPointerLost(int pointerId);
    // Mouse wheel steps at a position (y up scrolls content up).
    void FeedScroll(Vector2 screenPos, Vector2 delta);
    // Focus movement from arrows, d-pad or Tab (Next / Previous).
    void FeedNavigate(MoveDirection dir);
    // Activates the focused selectable (Enter, gamepad A).
    void FeedSubmit();
    // Back / Escape: raises onCancel.
    void FeedCancel();
    // Polled at the start of each frame, before events are routed (nullptr to stop).
    void SetPointerSource(UIPointerSource* source) { source_ = source; }

    // --- Settings -----------------------------------------------------------------------------------
    // Pixels a pressed pointer must travel before a drag starts (and a press under it is cancelled).
    float dragThreshold = 10.f;

    // --- Focus -----------------------------------------------------------------------------------------
    GameObject* currentSelectedGameObject() const;
    // Selects an object (nullptr clears). `showFocus` gives it the focused look, as navigation does.
    void SetSelectedGameObject(GameObject* go, bool showFocus = true);
    // Where navigation starts when nothing is selected.
    Ref<GameObject> firstSelectedGameObject;
    // True when the selection came from keys or a gamepad: pointer presses select
    // quietly, so a tapped button does not stay lit on a touch screen.
    bool focusVisible() const { return focusVisible_; }
    Event<>& onCancel() { return onCancel_; }

    // --- Queries ----------------------------------------------------------------------------------------
    // Raycast-target graphics under a window point, front first (as of the last layout).
    std::vector<UIRaycastHit> RaycastAll(Vector2 screenPos) const;
    // Whether a pointer is over any UI graphic (game code ignores such touches for the camera).
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
    bool IsPointerDown(int pointerId) const;

    // --- Frame ----------------------------------------------------------------------------------------------
    // Polls the source, lays out, and delivers everything fed so far.
    void BeginFrame() override;
    // Delivers what was fed, against the current layout (tests call it between frames).
    void Process();

private:
    struct PointerState {
        bool known = false;
        bool down = false;
        bool eligibleForClick = false;
        bool touchedThisFrame = false;
        Vector2 position;
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered;  // hovered chain, leaf first
        Ref<GameObject> pressObject, clickObject, dragObject;
    };
    struct Queued {
        enum Kind { Pointer, Lost, Scroll, Navigate, Submit, Cancel } kind;
        int pointerId = 0;
        Vector2 position;
        bool down = false;
        Vector2 delta;
        MoveDirection dir = MoveDirection::Down;
    };

    void ProcessPointer(int id, Vector2 pos, bool down);
    void ProcessLost(int id);
    void UpdateHover(PointerState& p, GameObject* hit);
    void Press(PointerState& p, GameObject* hit);
    void Move(PointerState& p);
    void Release(PointerState& p, GameObject* hit, bool allowClick);
    void Navigate(MoveDirection dir);
    void Submit();
    GameObject* TopHit(Vector2 pos) const;

    static EventSystem* current_;
    Engine* engine_ = nullptr;
    UIPointerSource* source_ = nullptr;
    std::map<int, PointerState> pointers_;
    std::vector<Queued> queue_;
    Ref<GameObject> selected_;
    bool focusVisible_ = false;
    Event<> onCancel_;
};
