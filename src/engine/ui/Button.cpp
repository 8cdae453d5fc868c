#include "engine/ui/Button.h"

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    // Only the press this button itself took: one dropped while it was switched off
    // (arrows locked during a scroll) must not fire on release.
    if (!ReleasedBy(e.pointerId)) return;
    Press();
}

void Button::OnSubmit() { Press(); }
