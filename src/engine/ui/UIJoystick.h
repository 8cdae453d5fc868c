#pragma once
// An on-screen stick: a pad (this element) and a handle (child) that follows the
// finger within the pad. Its two axes read -1..1 (right and up positive) and are
// published under axis names ("HorizontalJoystick", "VerticalJoystick" by
// default) so input code can read them without a reference to the stick.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UIEvents.h"

class RectTransform;

enum class AxisOptions { Both, Horizontal, Vertical };

class UIJoystick : public Component,
                   public IPointerDownHandler,
                   public IInitializePotentialDragHandler,
                   public IDragHandler,
                   public IPointerUpHandler {
public:
    // --- Settings ---------------------------------------------------------------------------------
    Ref<RectTransform> handle;
    // How far the handle travels, as a fraction of the pad's radius.
    float handleRange = 1.f;
    // Deflections below this (0..1) read as 0, so a resting thumb does not creep.
    float deadZone = 0.f;
    AxisOptions axisOptions = AxisOptions::Both;
    std::string horizontalAxisName = "HorizontalJoystick";
    std::string verticalAxisName = "VerticalJoystick";

    // --- Reading ------------------------------------------------------------------------------------
    float Horizontal() const { return axisOptions == AxisOptions::Vertical ? 0.f : input_.x; }
    float Vertical() const { return axisOptions == AxisOptions::Horizontal ? 0.f : input_.y; }
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    bool isHeld() const { return pointer_.has_value(); }
    // The value of a named axis from the active sticks (0 when none publishes it).
    static float GetAxis(std::string_view axisName);

    // --- Moments and events -----------------------------------------------------------------------------
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    void Follow(Vector2 screenPos);
    void Release();

    Vector2 input_;
    std::optional<int> pointer_;  // the finger holding the stick
};
