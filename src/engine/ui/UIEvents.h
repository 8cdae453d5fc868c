#pragma once
// Pointer and navigation events, and the handler interfaces components implement
// to receive them. The event system delivers each event to the nearest object up
// the hierarchy from the hit graphic that has a component handling it, and to
// every handling component of that object.
#include "engine/core/Math.h"

class GameObject;

// Mouse uses this id; touches use their finger index (0, 1, ...).
inline constexpr int kMousePointerId = -1;

struct PointerEventData {
    int pointerId = kMousePointerId;
    Vector2 position;       // window pixels, top-left origin
    Vector2 delta;          // movement since the previous event of this pointer (pixels)
    Vector2 pressPosition;  // where the pointer went down
    Vector2 scrollDelta;    // wheel steps (x right, y up) for scroll events
    bool dragging = false;
    // A handler of the potential-drag event may clear this to get drags from the first pixel
    // (sliders and joysticks follow the finger at once).
    bool useDragThreshold = true;
    // The object under the pointer when the event was raised (may be null).
    GameObject* pointerCurrentRaycast = nullptr;
};

enum class MoveDirection { Left, Right, Up, Down, Next, Previous };

// --- Handler interfaces -------------------------------------------------------------------
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    // Sent to the object that took the press, wherever the pointer is released.
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    // Press and release on the same object, with no drag in between.
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};
class IMoveHandler {
public:
    virtual ~IMoveHandler() = default;
    // True when the component used the move itself (a slider taking left/right).
    virtual bool OnMove(MoveDirection dir) = 0;
};

// Lets a component that implements many handlers (the event trigger) decline some kinds,
// so an unused kind keeps bubbling to the objects above it.
enum class UIEventKind { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag, Scroll };
class IEventFilter {
public:
    virtual ~IEventFilter() = default;
    virtual bool HandlesEvent(UIEventKind kind) const = 0;
};
