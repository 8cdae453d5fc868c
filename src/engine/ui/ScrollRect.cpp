/*
 * Moves a content rectangle behind a view in response to drags, wheel input and leftover speed.
 * Pointer handlers set the content position directly, while LateUpdate measures speed during a
 * drag and afterwards coasts or pulls the content back to its edges. Both rely on ComputeBounds,
 * which expresses view and content in the view's local units, and on CalculateOffset, which
 * returns the correction that closes a gap at an edge.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace {
float& Axis(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int a) { return a == 0 ? v.x : v.y; }
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::ComputeBounds(Bounds2& view, Bounds2& cb) const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return false;
    // Brings the content's Transform in line with its parent's present size first, because the
    // matrix below is built from Transforms.
    c->ForceUpdate();
    Rect vr = v->rect();
    view = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
    // Content corners in viewport units, whatever lies between the two.
    Matrix4x4 toView = v->transform()->worldToLocalMatrix() * c->transform()->localToWorldMatrix();
    Rect r = c->rect();
    Vector3 corners[4] = {{r.x, r.y, 0}, {r.xMax(), r.y, 0}, {r.xMax(), r.yMax(), 0}, {r.x, r.yMax(), 0}};
    Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (auto& corner : corners) {
        Vector3 p = toView.MultiplyPoint3x4(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    cb = {lo, hi};
    // Content smaller than the view behaves as if it were the view's size, placed by its pivot.
    Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        float excess = Axis(view.size(), a) - Axis(cb.size(), a);
        if (excess > 0.f) {
            // A view 100 high with content 40 high and pivot y 1 gives excess 60 and shift 30: the
            // centre drops by 30, half becomes 50, and the top edge stays where it was.
            float shift = excess * (Axis(pivot, a) - 0.5f);
            float centre = (Axis(cb.min, a) + Axis(cb.max, a)) * 0.5f - shift;
            float half = Axis(view.size(), a) * 0.5f;
            Axis(cb.min, a) = centre - half;
            Axis(cb.max, a) = centre + half;
        }
    }
    return true;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds2 view, cb;
    if (!ComputeBounds(view, cb)) return offset;
    if (horizontal) {
        // delta is a move not yet made. A negative minOffset means a gap at the left, a positive
        // maxOffset one at the right, and adding the value closes it. ComputeBounds has grown
        // small content to the view's size, so both gaps cannot be open at once.
        float minOffset = view.min.x - (cb.min.x + delta.x);
        float maxOffset = view.max.x - (cb.max.x + delta.x);
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = view.min.y - (cb.min.y + delta.y);
        float maxOffset = view.max.y - (cb.max.y + delta.y);
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 anchored) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (!horizontal) anchored.x = now.x;
    if (!vertical) anchored.y = now.y;
    // Listeners hear nothing when the position stays the same, for example when only a disabled
    // axis was asked to move.
    if (anchored == now) return;
    c->SetAnchoredPosition(anchored);
    onValueChanged.Invoke(normalizedPosition());
}

// --- Normalised position ------------------------------------------------------------------------------

float ScrollRect::NormalizedOnAxis(int a) const {
    Bounds2 view, cb;
    if (!ComputeBounds(view, cb)) return 0.f;
    float hidden = Axis(cb.size(), a) - Axis(view.size(), a);
    // With nothing hidden the ratio below has no meaning, so the answer is one end or the other.
    if (hidden <= 0.f) return Axis(view.min, a) > Axis(cb.min, a) + 0.001f ? 1.f : 0.f;
    // Content 300 long that starts 50 before a view of 100 gives 50 / 200 = 0.25. 0 is the left or
    // bottom end, 1 the right or top.
    return (Axis(view.min, a) - Axis(cb.min, a)) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(int a, float value) {
    RectTransform* c = content.get();
    Bounds2 view, cb;
    if (!c || !ComputeBounds(view, cb)) return;
    float hidden = Axis(cb.size(), a) - Axis(view.size(), a);
    // Inverts NormalizedOnAxis by finding where the content's lower edge must lie. The value is
    // not clamped, and the horizontal and vertical switches are not consulted.
    float targetMin = Axis(view.min, a) - value * hidden;
    float move = targetMin - Axis(cb.min, a);
    velocity_ = {};
    if (std::fabs(move) <= 0.001f) return;
    Vector2 p = c->anchoredPosition();
    Axis(p, a) += move;
    c->SetAnchoredPosition(p);
    // Otherwise LateUpdate would count this jump as pointer speed if a drag is in progress.
    prevPosition_ = p;
    onValueChanged.Invoke(normalizedPosition());
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(0, value); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(1, value); }
void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedOnAxis(0, v.x);
    SetNormalizedOnAxis(1, v.y);
}

// --- Moments ------------------------------------------------------------------------------------------------

void ScrollRect::OnEnable() {
    dragging_ = false;
    velocity_ = {};
    hasPrev_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 pos = c->anchoredPosition();
    if (!hasPrev_) {
        prevPosition_ = pos;
        hasPrev_ = true;
    }
    if (dt > 0.f) {
        Vector2 offset = CalculateOffset({});
        if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
            for (int a = 0; a < 2; ++a) {
                if ((a == 0 && !horizontal) || (a == 1 && !vertical)) {
                    Axis(velocity_, a) = 0.f;
                    continue;
                }
                // Springs back only while out of bounds. SmoothDamp updates speed, which is stored
                // again so that the motion carries on smoothly in the next frame.
                if (movementType == MovementType::Elastic && Axis(offset, a) != 0.f) {
                    float speed = Axis(velocity_, a);
                    Axis(pos, a) = Mathf::SmoothDamp(Axis(pos, a), Axis(pos, a) + Axis(offset, a), speed,
                                                     elasticity, dt);
                    if (std::fabs(speed) < 1.f) speed = 0.f;
                    Axis(velocity_, a) = speed;
                } else if (inertia) {
                    // decelerationRate is the share of speed left after one second, whatever the
                    // frame length: at 0.1, a speed of 500 falls to 50. Small speeds are cut to
                    // zero because decay alone would only creep towards it.
                    Axis(velocity_, a) *= std::pow(decelerationRate, dt);
                    if (std::fabs(Axis(velocity_, a)) < 1.f) Axis(velocity_, a) = 0.f;
                    Axis(pos, a) += Axis(velocity_, a) * dt;
                } else {
                    Axis(velocity_, a) = 0.f;
                }
            }
            if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
            SetContentPosition(pos);
        }
        if (dragging_ && inertia) {
            // Blended rather than replaced, to even out jerky pointer steps: at dt 0.02 the new
            // sample counts for 20%. OnEndDrag leaves the result in place, so the branch above
            // coasts with it after release.
            Vector2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
            velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10.f);
        }
    }
    prevPosition_ = c->anchoredPosition();
}

// --- Pointer ----------------------------------------------------------------------------------------------------

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    (void)e;
    // Stops coasting content even if no drag follows. Elastic content past an edge still springs
    // back, since LateUpdate also checks the offset.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v || dragging_) return;
    // From where the finger went down, so the content stays under it once the drag threshold is passed.
    if (!v->ScreenPointToLocal(e.pressPosition, pointerStartLocal_)) return;
    contentStartPosition_ = c->anchoredPosition();
    dragPointer_ = e.pointerId;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!dragging_ || e.pointerId != dragPointer_ || !c || !v) return;
    Vector2 local;
    if (!v->ScreenPointToLocal(e.position, local)) return;
    // Measured from the start of the drag rather than added up per event, so the rubber band's
    // shortening does not accumulate.
    Vector2 pos = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(pos - c->anchoredPosition());
    pos += offset;
    if (movementType == MovementType::Elastic) {
        // Past an edge the content follows the finger less and less (a rubber band).
        Bounds2 view, cb;
        if (ComputeBounds(view, cb))
            for (int a = 0; a < 2; ++a) {
                // pos now sits at the edge, and this puts part of the overshoot back. In a view of
                // 100, pulling 100 too far gives 1 - 1 / 1.55 = 0.355, so the content goes 35.5
                // past; the result stays below the view's size however far the pull.
                float o = Axis(offset, a);
                float size = Axis(view.size(), a);
                if (o != 0.f && size > 0.f)
                    Axis(pos, a) -= (1.f - 1.f / (std::fabs(o) * 0.55f / size + 1.f)) * size * Mathf::Sign(o);
            }
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.pointerId == dragPointer_) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 delta = e.scrollDelta;
    delta.y = -delta.y;
    if (vertical && !horizontal) {
        // With one axis enabled, the stronger wheel direction drives it: a scroll of {3, 1} has
        // become {3, -1} by now and ends as {0, 3}.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.f;
    }
    Vector2 pos = c->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate then brings it back.
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
    SetContentPosition(pos);
}
