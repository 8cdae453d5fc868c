/*
 * Keeps a value within a range and maps it to and from a position along a track. Value changes
 * from code, dragging and focus moves all end in Set, which clamps, stores, refreshes the anchors
 * and then notifies if asked. A press makes one pointer the driver, and drags from other pointers
 * are ignored until it lifts. Positions are worked out as a 0..1 share of the click area, flipped
 * for the reversed directions.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

// --- Range and value ------------------------------------------------------------------------------

float Slider::Clamped(float v) const {
    // The limits may be given in either order; sorting them keeps the clamp valid when min_ is
    // above max_.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Mathf::Clamp(v, lo, hi);
    return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    float next = Clamped(v);
    // The visuals are refreshed even for an equal value, because the range may have changed: 0.7
    // sits at 0.7 in 0..1 but at 0.4 in 0.5..1.
    if (next == value_) {
        UpdateVisuals();
        return;
    }
    value_ = next;
    UpdateVisuals();
    // Raised last, so a listener that reads the slider finds the new value and anchors in place.
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    min_ = v;
    // Setting the old value again fits it to the new range and notifies only if it had to move:
    // 0.2 becomes 0.5 when the minimum rises to 0.5.
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    whole_ = v;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it reads as the start.
    if (std::fabs(max_ - min_) < 1e-9f) return 0.f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::LerpUnclamped(min_, max_, Mathf::Clamp01(n))); }

// --- Look -----------------------------------------------------------------------------------------------

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

int Slider::axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    auto along = [a](Vector2 v, float x) {
        if (a == 0)
            v.x = x;
        else
            v.y = x;
        return v;
    };
    if (RectTransform* fill = fillRect.get()) {
        // Reversed, the fill grows from the far end: n = 0.3 spans 0.7 to 1. Across the track it
        // covers the full 0..1.
        Vector2 lo = along({0.f, 0.f}, reversed() ? 1.f - n : 0.f);
        Vector2 hi = along({1.f, 1.f}, reversed() ? 1.f : n);
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reversed() ? 1.f - n : n;
        handle->SetAnchors(along({0.f, 0.f}, at), along({1.f, 1.f}, at));
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // A slider disabled in mid-drag keeps its driver, as the base class clears only its own lists;
    // without this reset new presses would be ignored.
    dragPointer_.reset();
    UpdateVisuals();
}

// --- Pointer ---------------------------------------------------------------------------------------------

RectTransform* Slider::clickArea() const {
    auto parentOf = [](RectTransform* rt) -> RectTransform* {
        Transform* p = rt ? rt->transform()->parent() : nullptr;
        return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
    };
    if (RectTransform* area = parentOf(handleRect.get())) return area;
    if (RectTransform* area = parentOf(fillRect.get())) return area;
    return GetComponent<RectTransform>();
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = clickArea();
    Vector2 local;
    if (!area || !area->ScreenPointToLocal(e.position, local)) return;
    Rect r = area->layoutRect();
    float pos = axis() == 0 ? local.x : local.y;
    float start = axis() == 0 ? r.x : r.y;
    float length = axis() == 0 ? r.width : r.height;
    if (length <= 0.f) return;
    // With the area starting at -100 and 200 long, a pointer at 20 grabbed 10 off centre gives (20
    // - 10 + 100) / 200 = 0.55. Past the ends it clamps.
    float n = Mathf::Clamp01((pos - grabOffset_ - start) / length);
    SetNormalizedValue(reversed() ? 1.f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable() || dragPointer_) return;
    dragPointer_ = e.pointerId;
    grabOffset_ = 0.f;
    // Grabbing the handle keeps the grab point under the finger instead of jumping.
    RectTransform* handle = handleRect.get();
    Vector2 local;
    if (handle && handle->ContainsScreenPoint(e.position) && handle->ScreenPointToLocal(e.position, local)) {
        Rect hr = handle->layoutRect();
        Vector2 c = hr.center();
        grabOffset_ = axis() == 0 ? (local.x - c.x) : (local.y - c.y);
        // Handle units to area units (the handle may be scaled).
        if (RectTransform* area = clickArea()) {
            // With 2 pixels per unit on the handle and 1 on the area, an offset of 3 becomes 6.
            float k = area->pixelsPerUnit() > 0.f ? handle->pixelsPerUnit() / area->pixelsPerUnit() : 1.f;
            grabOffset_ *= k;
        }
        // No UpdateDrag here: grabbing the handle leaves the value alone until the pointer moves.
        return;
    }
    UpdateDrag(e);
}

void Slider::OnPointerUp(PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (dragPointer_ == e.pointerId) dragPointer_.reset();
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
    if (!IsInteractable() || dragPointer_ != e.pointerId) return;
    UpdateDrag(e);
}

// Returns false for a direction across the track or when not interactable. A move along it returns
// true even if the value is already at its limit.
bool Slider::OnMove(MoveDirection dir) {
    if (!IsInteractable()) return false;
    bool horizontal = axis() == 0;
    bool along = horizontal ? (dir == MoveDirection::Left || dir == MoveDirection::Right)
                            : (dir == MoveDirection::Up || dir == MoveDirection::Down);
    if (!along) return false;
    bool increase = dir == MoveDirection::Right || dir == MoveDirection::Up;
    if (reversed()) increase = !increase;
    float step = whole_ ? 1.f : (max_ - min_) * 0.1f;
    SetValue(value_ + (increase ? step : -step));
    return true;
}
