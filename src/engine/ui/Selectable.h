#pragma once
// Base of the controls a player presses or focuses (buttons, sliders): the
// interactable switch, press and hover state per pointer, the colour tint of the
// target graphic for each state, and keyboard/gamepad navigation.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UIEvents.h"

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// Tints multiplied into the target graphic's colour per state.
struct ColorBlock {
    Color normalColor{1.f, 1.f, 1.f, 1.f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.f;
    // Seconds (real time, so menus fade while the game is paused) to reach a new tint.
    float fadeDuration = 0.1f;
};

// How focus leaves this control: to the nearest control in the pressed direction,
// to explicitly named ones, or nowhere.
struct Navigation {
    enum class Mode { None, Automatic, Explicit };
    Mode mode = Mode::Automatic;
    Ref<class Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    // --- Interaction ---------------------------------------------------------------------------
    bool interactable() const { return interactable_; }
    // Turning it off also drops any press in progress.
    void SetInteractable(bool value);
    // Interactable here and not switched off by a canvas group above.
    bool IsInteractable() const;

    // --- State ---------------------------------------------------------------------------------------
    // Held down by at least one pointer (until that pointer lifts, wherever it has moved):
    // what on-screen pedals read every frame.
    bool isPressed() const { return !pressing_.empty(); }
    // Some pointer is over it.
    bool isPointerInside() const { return !inside_.empty(); }
    SelectionState currentSelectionState() const;
    // Gives it the keyboard/gamepad focus.
    void Select();

    // --- Look ------------------------------------------------------------------------------------------
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    // --- Navigation ----------------------------------------------------------------------------------
    Navigation navigation;
    // The control focus moves to for a direction (nullptr: none), as navigation decides.
    Selectable* FindSelectableOnMove(MoveDirection dir) const;

    // --- Moments and events --------------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    bool IsPressedBy(int pointerId) const;
    // Whether the last release came from this pointer while it still held the control
    // (a press dropped by going non-interactable does not count).
    bool ReleasedBy(int pointerId) const { return lastRelease_ == pointerId; }
    void ClearPointers();
    // Applies the tint for the current state; instant skips the fade.
    void ApplyTint(bool instant);

private:
    bool interactable_ = true;
    std::vector<int> pressing_;
    std::vector<int> inside_;
    std::optional<int> lastRelease_;
    Color tintFrom_ = Color::white();
    Color tintTo_ = Color::white();
    float fadeElapsed_ = 0.f;
    bool tintStarted_ = false;
};
