#pragma once
// A scrolling view: the content rectangle moves inside the viewport when dragged
// (with inertia after release), and its position reads and writes as a
// normalised 0..1 per axis (0 = left / bottom edge of the content in view).
// Motion runs on real time, so lists scroll in menus shown while paused.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UIEvents.h"

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // --- Parts and settings -------------------------------------------------------------------------
    Ref<RectTransform> content;
    // The visible window (the scroll view's own rectangle when unset).
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds for content pulled past an edge to spring back.
    float elasticity = 0.1f;
    bool inertia = true;
    // Share of the fling speed left after one second.
    float decelerationRate = 0.135f;
    // Canvas units per wheel step.
    float scrollSensitivity = 40.f;

    // --- Position ------------------------------------------------------------------------------------------
    // 0 when the content's left edge is at the viewport's left edge, 1 at the right end.
    float horizontalNormalizedPosition() const;
    // Moves the content there at once; a programmatic scroll also stops a fling in progress.
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 v);
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    // Raised with the normalised position whenever the content moves.
    Event<Vector2> onValueChanged;

    // --- Moments and events ----------------------------------------------------------------------------------
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

private:
    struct Bounds2 {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    RectTransform* viewRect() const;
    // Content and view rectangles in viewport units; content at least as large as the view.
    bool ComputeBounds(Bounds2& view, Bounds2& contentBounds) const;
    // How far the content would have to move to sit inside the rules after moving by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 anchored);
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(int axis, float value);

    Vector2 velocity_;
    bool dragging_ = false;
    int dragPointer_ = 0;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
};
