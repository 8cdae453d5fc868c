#pragma once
// A value between minValue and maxValue, set by pressing or dragging along the
// track (a press on the handle keeps the grab point under the finger), or by
// left/right (up/down) while focused. The fill and handle rectangles follow the
// value through their anchors.
#include <optional>

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler, public IMoveHandler {
public:
    // --- Parts ------------------------------------------------------------------------------
    // Stretched from the start of the track to the value.
    Ref<RectTransform> fillRect;
    // Centred on the value; its parent is the area a press maps onto the range.
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;

    // --- Range and value --------------------------------------------------------------------------
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool v);
    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); raises onValueChanged when the value changes.
    void SetValue(float v);
    // The same without the notification (for showing a stored value).
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    // Raised with the new value after each change.
    Event<float> onValueChanged;

    // --- Moments and events -----------------------------------------------------------------------
    void OnEnable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool OnMove(MoveDirection dir) override;

private:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    bool reversed() const;
    int axis() const;
    RectTransform* clickArea() const;

    float min_ = 0.f, max_ = 1.f;
    bool whole_ = false;
    float value_ = 0.f;
    std::optional<int> dragPointer_;  // the pointer driving the slider
    float grabOffset_ = 0.f;
};
