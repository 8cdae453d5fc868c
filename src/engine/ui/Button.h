#pragma once
// A pressable control: onClick fires on a press and release over the button (or
// a submit while it has the focus), only while it is interactable. isPressed()
// reads the hold every frame, for buttons that act while held.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    // Listeners run in the order they were added; scene builders bind them.
    Event<> onClick;

    // Clicks as a pointer would (for scripted taps and the autopilot); nothing when not interactable.
    void Press();

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;
};
