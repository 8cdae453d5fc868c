#include "engine/ui/Slider.h"

#include "engine/ui/UITestSupport.h"

namespace {

// A 600×40 slider in the middle of a 1920×1080 window: its handle travels over
// 560 px, from x = 680 to x = 1240.
class UISlider : public UITest {
protected:
    UISlider() {
        canvas = UI::CreateCanvas("Canvas");
        slider = UI::CreateSlider("Volume", canvas->transform(), Color::gray(), Color::green(), Color::white());
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
        Frame();
    }
    static Vector2 Track(float n) { return {680.f + 560.f * n, 540.f}; }

    Canvas* canvas = nullptr;
    Slider* slider = nullptr;
    std::vector<float> values;
};

}  // namespace

// Pressing the track jumps to that point, dragging follows from the first pixel,
// past the ends the value clamps, and only changes are announced.
TEST_F(UISlider, PressAndDragSetTheValue) {
    events.FeedPointer(0, Track(0.25f), true);
    Frame();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], 0.25f, 1e-3f);
    events.FeedPointer(0, Track(0.25f) + Vector2{5.6f, 0.f}, true);  // below the drag threshold
    Frame();
    EXPECT_NEAR(slider->value(), 0.26f, 1e-3f);
    events.FeedPointer(0, Track(0.9f) + Vector2{0.f, 200.f}, true);  // off the track vertically
    Frame();
    EXPECT_NEAR(slider->value(), 0.9f, 1e-3f);
    events.FeedPointer(0, Track(1.5f), true);
    Frame();
    events.FeedPointer(0, Track(2.0f), true);
    Frame();
    EXPECT_EQ(slider->value(), 1.f);
    EXPECT_EQ(values.size(), 4u);  // 0.25, 0.26, 0.9, 1 — the second clamp changed nothing
    events.FeedPointer(0, Track(2.0f), false);
    Frame();

    // The fill and the handle show the value.
    EXPECT_EQ(slider->fillRect.get()->anchorMax().x, 1.f);
    slider->SetValue(0.5f);
    EXPECT_EQ(slider->fillRect.get()->anchorMax().x, 0.5f);
    EXPECT_EQ(slider->handleRect.get()->anchorMin().x, 0.5f);
    UI::Layout(1920, 1080);
    EXPECT_NEAR(CenterOf(slider->handleRect.get()).x, 960.f, 0.05f);
}

// Grabbing the handle off-centre keeps that grab point under the finger.
TEST_F(UISlider, GrabbingTheHandleDoesNotJump) {
    slider->SetValue(0.5f);
    UI::Layout(1920, 1080);
    values.clear();
    events.FeedPointer(0, {970.f, 545.f}, true);  // 10 px right of the handle's centre
    Frame();
    EXPECT_TRUE(values.empty());
    events.FeedPointer(0, {970.f + 56.f, 545.f}, true);
    Frame();
    EXPECT_NEAR(slider->value(), 0.6f, 1e-3f);
}

// Whole numbers round, range changes clamp and notify, silent sets stay silent,
// and a non-interactable slider ignores the pointer.
TEST_F(UISlider, RangeWholeNumbersAndInteractable) {
    slider->SetMaxValue(10.f);
    slider->SetWholeNumbers(true);
    values.clear();
    Tap(Track(0.34f));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], 3.f);

    slider->SetValueWithoutNotify(8.f);
    EXPECT_EQ(values.size(), 1u);
    slider->SetMaxValue(5.f);
    EXPECT_EQ(slider->value(), 5.f);
    EXPECT_EQ(values.back(), 5.f);
    slider->SetMinValue(2.f);
    slider->SetValue(-4.f);
    EXPECT_EQ(slider->value(), 2.f);
    EXPECT_NEAR(slider->normalizedValue(), 0.f, 1e-6f);

    slider->SetInteractable(false);
    size_t before = values.size();
    Drag(Track(0.2f), Track(0.8f));
    EXPECT_EQ(values.size(), before);
    EXPECT_EQ(slider->value(), 2.f);
}
