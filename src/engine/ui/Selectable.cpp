/*
 * Tracks which pointers press and hover over a control and turns that into one selection state, a
 * tint and a focus target. Pointer events edit the two id lists and then call ApplyTint, which
 * picks a target colour from currentSelectionState; Update carries the graphic towards that colour
 * frame by frame. Enabling registers the control with UIContext, whose list FindSelectableOnMove
 * searches for neighbours. Disabling unregisters it and forgets its pointers.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIContext.h"

// --- Interaction -------------------------------------------------------------------------------

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // inside_ is kept: the pointer may still be over the control, so the highlight can return when
    // it is switched on again. With the press dropped, a later lift of that pointer leaves
    // lastRelease_ empty.
    if (!value) {
        pressing_.clear();
        lastRelease_.reset();
    }
    ApplyTint(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::GroupsAllowInteraction(this);
}

// The order of the tests is the priority. A held pointer that slides off no longer shows Pressed,
// although isPressed() stays true until it lifts. Focus counts only while the event system reports
// it as visible, and then wins over hover.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPressed() && isPointerInside()) return SelectionState::Pressed;
    EventSystem* es = EventSystem::current();
    if (es && es->focusVisible() && es->currentSelectedGameObject() == gameObject()) return SelectionState::Selected;
    if (isPointerInside()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject(), true);
}

bool Selectable::IsPressedBy(int pointerId) const {
    return std::find(pressing_.begin(), pressing_.end(), pointerId) != pressing_.end();
}

void Selectable::ClearPointers() {
    pressing_.clear();
    lastRelease_.reset();
    inside_.clear();
}

// --- Moments -------------------------------------------------------------------------------------------

void Selectable::Awake() {
    // The usual target is the image on the control itself.
    if (!targetGraphic.get()) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UIContext::Instance().Register(this);
    ApplyTint(true);
}

// Unregistering takes the control out of the list that navigation searches. The tint is set at
// once, after the pointers are cleared, so no pressed or hover colour lingers.
void Selectable::OnDisable() {
    UIContext::Instance().Unregister(this);
    // A hidden control must not stay held: its pedal would otherwise stick at full throttle.
    ClearPointers();
    ApplyTint(true);
}

void Selectable::Update() {
    // Catches state changes no event announces (focus moved, a canvas group switched off).
    ApplyTint(false);
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // Once the fade has run its length, the exact target is set every frame, so the last Lerp step
    // need not land on it.
    if (colors.fadeDuration <= 0.f || fadeElapsed_ >= colors.fadeDuration) {
        g->SetStateTint(tintTo_);
        return;
    }
    fadeElapsed_ += Time::unscaledDeltaTime();
    g->SetStateTint(Color::Lerp(tintFrom_, tintTo_, fadeElapsed_ / colors.fadeDuration));
}

void Selectable::ApplyTint(bool instant) {
    Color c;
    switch (currentSelectionState()) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    c = c * colors.colorMultiplier;
    c.a = std::min(c.a, 1.f);
    Graphic* g = targetGraphic.get();
    // The first tint also lands at once, as there is no earlier state to fade from. Setting
    // fadeElapsed_ to the full duration makes Update treat the fade as finished.
    if (instant || !tintStarted_) {
        tintStarted_ = true;
        tintFrom_ = tintTo_ = c;
        fadeElapsed_ = colors.fadeDuration;
        if (g) g->SetStateTint(c);
        return;
    }
    // Update calls this every frame, so restarting for an unchanged target would hold the fade at
    // its beginning.
    if (c == tintTo_) return;
    // Starts from the tint on show, so a reversal does not jump: released halfway from 1.0 to
    // 0.78, it fades back from 0.89.
    tintFrom_ = g ? g->stateTint() : tintTo_;
    tintTo_ = c;
    fadeElapsed_ = 0.f;
}

// --- Pointer ------------------------------------------------------------------------------------------------

void Selectable::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable() || IsPressedBy(e.pointerId)) return;
    pressing_.push_back(e.pointerId);
    ApplyTint(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    lastRelease_.reset();
    // Must be tested before the erase below, which removes the id that IsPressedBy looks for.
    if (IsPressedBy(e.pointerId)) lastRelease_ = e.pointerId;
    std::erase(pressing_, e.pointerId);
    ApplyTint(false);
}

// Hover is recorded even while the control is not interactable; currentSelectionState decides
// whether it shows. The search keeps each id in the list once.
void Selectable::OnPointerEnter(PointerEventData& e) {
    if (std::find(inside_.begin(), inside_.end(), e.pointerId) == inside_.end()) inside_.push_back(e.pointerId);
    ApplyTint(false);
}

void Selectable::OnPointerExit(PointerEventData& e) {
    std::erase(inside_, e.pointerId);
    ApplyTint(false);
}

// --- Navigation ------------------------------------------------------------------------------------------------

Selectable* Selectable::FindSelectableOnMove(MoveDirection dir) const {
    if (navigation.mode == Navigation::Mode::None) return nullptr;
    if (navigation.mode == Navigation::Mode::Explicit) {
        Ref<Selectable> r = dir == MoveDirection::Up     ? navigation.selectOnUp
                            : dir == MoveDirection::Down ? navigation.selectOnDown
                            : dir == MoveDirection::Left ? navigation.selectOnLeft
                                                         : navigation.selectOnRight;
        Selectable* s = r.get();
        // An explicit target that is missing, inactive or not interactable gives no move; there is
        // no fallback to the automatic search.
        return s && s->isActiveAndEnabled() && s->IsInteractable() ? s : nullptr;
    }
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return nullptr;
    // Window space has y down.
    Vector2 d = dir == MoveDirection::Up     ? Vector2{0, -1}
                : dir == MoveDirection::Down ? Vector2{0, 1}
                : dir == MoveDirection::Left ? Vector2{-1, 0}
                                             : Vector2{1, 0};
    Rect mine = rt->screenRect();
    // Leave from the edge facing the direction, so a wide neighbour beside a narrow one is reached.
    Vector2 from = mine.center() + Vector2{d.x * mine.width * 0.5f, d.y * mine.height * 0.5f};
    Selectable* best = nullptr;
    float bestScore = 0.f;
    for (Selectable* s : UIContext::Instance().selectables()) {
        if (s == this || !s->isActiveAndEnabled() || !s->IsInteractable() ||
            s->navigation.mode == Navigation::Mode::None)
            continue;
        auto* srt = s->GetComponent<RectTransform>();
        if (!srt || !srt->laidOut()) continue;
        Vector2 v = srt->screenRect().center() - from;
        // Distance travelled in the pressed direction; zero or less means the candidate's centre
        // is level with the leaving edge or behind it.
        float along = Vector2::Dot(v, d);
        if (along <= 0.f) continue;
        // Prefer near and in line: along / distance² falls with distance and with angle.
        float score = along / std::max(v.sqrMagnitude(), 1e-3f);
        // Straight ahead at 100 scores 100 / 10000 = 0.01; at (100, 100) it scores 100 / 20000 =
        // 0.005, the same as straight ahead at 200. On a tie the earlier control in the list
        // stays.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}
