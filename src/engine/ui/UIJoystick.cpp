/*
 * Turns a pointer's position on the pad into a two-axis deflection and moves the handle to match.
 * A press claims the stick for one pointer id, drags with that id update it, and release or
 * disabling recentres it.
 */
#include "engine/ui/UIJoystick.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIContext.h"

float UIJoystick::GetAxis(std::string_view axisName) {
    for (UIJoystick* j : UIContext::Instance().joysticks()) {
        if (!j->isActiveAndEnabled()) continue;
        // The first active stick with the name wins, even when it rests at 0.
        if (j->horizontalAxisName == axisName) return j->Horizontal();
        if (j->verticalAxisName == axisName) return j->Vertical();
    }
    return 0.f;
}

void UIJoystick::OnEnable() { UIContext::Instance().Register(this); }

void UIJoystick::OnDisable() {
    UIContext::Instance().Unregister(this);
    // A hidden stick must not keep steering.
    Release();
}

void UIJoystick::Release() {
    pointer_.reset();
    input_ = {};
    if (RectTransform* h = handle.get()) h->SetAnchoredPosition({});
}

void UIJoystick::Follow(Vector2 screenPos) {
    auto* rt = GetComponent<RectTransform>();
    Vector2 local;
    // On failure the previous deflection stays.
    if (!rt || !rt->ScreenPointToLocal(screenPos, local)) return;
    Rect r = rt->layoutRect();
    Vector2 radius{r.width * 0.5f, r.height * 0.5f};
    if (radius.x <= 0.f || radius.y <= 0.f) return;
    Vector2 d = local - r.center();
    Vector2 in{d.x / radius.x, d.y / radius.y};
    // Zeroed before the length is taken, so sideways drift neither passes the dead zone nor
    // shrinks the kept axis.
    if (axisOptions == AxisOptions::Horizontal) in.y = 0.f;
    if (axisOptions == AxisOptions::Vertical) in.x = 0.f;
    float m = in.magnitude();
    // No rescaling past the dead zone: with 0.2, 0.19 reads 0 and 0.3 reads 0.3. Longer pulls
    // shrink to length 1, so (3, 4) becomes (0.6, 0.8).
    if (m < deadZone)
        in = {};
    else if (m > 1.f)
        in = in / m;
    input_ = in;
    if (RectTransform* h = handle.get())
        h->SetAnchoredPosition({in.x * radius.x * handleRange, in.y * radius.y * handleRange});
}

void UIJoystick::OnPointerDown(PointerEventData& e) {
    // One thumb per stick; a second finger landing on it is ignored.
    if (pointer_) return;
    pointer_ = e.pointerId;
    Follow(e.position);
}

void UIJoystick::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void UIJoystick::OnDrag(PointerEventData& e) {
    // An unheld stick has no pointer, which equals no id.
    if (pointer_ == e.pointerId) Follow(e.position);
}

void UIJoystick::OnPointerUp(PointerEventData& e) {
    if (pointer_ == e.pointerId) Release();
}
