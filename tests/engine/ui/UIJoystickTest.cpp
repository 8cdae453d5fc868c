#include "engine/ui/UIJoystick.h"

#include "engine/ui/UITestSupport.h"

namespace {

// A 320-unit stick centred at (300, 300) from the lower-left corner of a
// 1920×1080 window: its centre is at window pixel (300, 780).
class UIJoystickTest : public UITest {
protected:
    UIJoystickTest() {
        canvas = UI::CreateCanvas("HUD");
        stick = UI::CreateJoystick("Stick", canvas->transform(), 320.f);
        stick->GetComponent<RectTransform>()->Place({0.f, 0.f}, {140.f, 140.f}, {320.f, 320.f});
        Frame();
    }
    const Vector2 centre{300.f, 780.f};
    Canvas* canvas = nullptr;
    UIJoystick* stick = nullptr;
};

}  // namespace

// The axes follow the finger as a fraction of the pad's radius, right and up
// positive, clamped to the unit circle, with a dead zone in the middle.
TEST_F(UIJoystickTest, AxesFollowTheFinger) {
    struct Case {
        Vector2 offset;  // window pixels from the centre (y down)
        float deadZone;
        float h, v;
    };
    const float d = 0.70710678f;
    const Case cases[] = {
        {{160.f, 0.f}, 0.f, 1.f, 0.f},   {{0.f, -80.f}, 0.f, 0.f, 0.5f},  {{-320.f, 0.f}, 0.f, -1.f, 0.f},
        {{400.f, 400.f}, 0.f, d, -d},    {{16.f, 0.f}, 0.2f, 0.f, 0.f},   {{48.f, 0.f}, 0.2f, 0.3f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        stick->deadZone = c.deadZone;
        events.FeedPointer(0, centre + Vector2{5.f, 0.f}, true);
        Frame();
        events.FeedPointer(0, centre + c.offset, true);
        Frame();
        EXPECT_NEAR(stick->Horizontal(), c.h, 1e-3f);
        EXPECT_NEAR(stick->Vertical(), c.v, 1e-3f);
        EXPECT_NEAR(UIJoystick::GetAxis("HorizontalJoystick"), c.h, 1e-3f);
        EXPECT_NEAR(UIJoystick::GetAxis("VerticalJoystick"), c.v, 1e-3f);
        // The handle sits where the input points.
        Vector2 handle = stick->handle.get()->anchoredPosition();
        EXPECT_NEAR(handle.x, c.h * 160.f, 1e-2f);
        EXPECT_NEAR(handle.y, c.v * 160.f, 1e-2f);
        events.FeedPointer(0, centre + c.offset, false);
        Frame();
        EXPECT_EQ(stick->Direction(), Vector2{});
        EXPECT_EQ(stick->handle.get()->anchoredPosition(), Vector2{});
    }
}

// One thumb drives the stick: a second finger on it changes nothing; lifting the
// second leaves the first in charge; hiding the stick zeroes it; a locked axis
// reads 0; unknown axis names read 0.
TEST_F(UIJoystickTest, OneFingerAtATimeAndSafeReleases) {
    events.FeedPointer(0, centre + Vector2{80.f, 0.f}, true);
    Frame();
    events.FeedPointer(1, centre + Vector2{-150.f, 0.f}, true);
    Frame();
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3f);
    events.FeedPointer(1, centre + Vector2{-150.f, 0.f}, false);
    Frame();
    EXPECT_TRUE(stick->isHeld());
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3f);

    stick->axisOptions = AxisOptions::Horizontal;
    events.FeedPointer(0, centre + Vector2{80.f, -80.f}, true);
    Frame();
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3f);
    EXPECT_EQ(stick->Vertical(), 0.f);

    stick->gameObject()->SetActive(false);
    EXPECT_EQ(UIJoystick::GetAxis("HorizontalJoystick"), 0.f);
    stick->gameObject()->SetActive(true);
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(stick->Horizontal(), 0.f);
    EXPECT_EQ(UIJoystick::GetAxis("NoSuchAxis"), 0.f);
}
