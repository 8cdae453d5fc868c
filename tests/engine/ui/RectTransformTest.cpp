#include "engine/ui/RectTransform.h"

#include "engine/ui/UITestSupport.h"

namespace {

struct WindowCase {
    int width, height;
    float scale;  // expected canvas scale: geometric blend of width and height ratios
};

class UIRectTransformWindows : public UITest, public ::testing::WithParamInterface<WindowCase> {};

void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.x, want.x, 0.05f);
    EXPECT_NEAR(got.y, want.y, 0.05f);
    EXPECT_NEAR(got.width, want.width, 0.05f);
    EXPECT_NEAR(got.height, want.height, 0.05f);
}

}  // namespace

// Anchors keep elements glued to their corners and edges while the canvas scales
// the 1920×1080 reference layout to each window.
TEST_P(UIRectTransformWindows, AnchorsPlaceElementsInEveryWindow) {
    const WindowCase wc = GetParam();
    Canvas* canvas = UI::CreateCanvas("Canvas");
    RectTransform* topRight = UI::CreateElement("TopRight", canvas->transform());
    topRight->Place({1.f, 1.f}, {-20.f, -20.f}, {200.f, 100.f});
    RectTransform* bottomLeft = UI::CreateElement("BottomLeft", canvas->transform());
    bottomLeft->Place({0.f, 0.f}, {30.f, 40.f}, {100.f, 100.f});
    RectTransform* stretched = UI::CreateElement("Stretched", canvas->transform());
    stretched->Stretch(50.f);
    RectTransform* centred = UI::CreateElement("Centred", canvas->transform());
    centred->Place({0.5f, 0.5f}, {0.f, 0.f}, {400.f, 300.f});
    // A child of a stretched parent, anchored to its right half.
    RectTransform* half = UI::CreateElement("RightHalf", stretched->transform());
    half->SetAnchors({0.5f, 0.f}, {1.f, 1.f});
    half->SetSizeDelta({0.f, 0.f});

    SetScreen(wc.width, wc.height);
    const float s = wc.scale, W = static_cast<float>(wc.width), H = static_cast<float>(wc.height);
    EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
    ExpectRect(topRight->screenRect(), {W - 20 * s - 200 * s, 20 * s, 200 * s, 100 * s}, "top right");
    ExpectRect(bottomLeft->screenRect(), {30 * s, H - 40 * s - 100 * s, 100 * s, 100 * s}, "bottom left");
    ExpectRect(stretched->screenRect(), {50 * s, 50 * s, W - 100 * s, H - 100 * s}, "stretched");
    ExpectRect(centred->screenRect(), {W / 2 - 200 * s, H / 2 - 150 * s, 400 * s, 300 * s}, "centred");
    ExpectRect(half->screenRect(), {W / 2, 50 * s, (W - 100 * s) / 2, H - 100 * s}, "right half");
    // The canvas itself spans the window in reference units.
    EXPECT_NEAR(canvas->canvasSize().x * s, W, 0.05f);
    EXPECT_NEAR(canvas->canvasSize().y * s, H, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(UIWindows, UIRectTransformWindows,
                         ::testing::Values(WindowCase{1920, 1080, 1.f}, WindowCase{1280, 720, 2.f / 3.f},
                                           // 19.5:9 phone: sqrt(2340/1920 × 1080/1080)
                                           WindowCase{2340, 1080, 1.10397f}, WindowCase{3840, 2160, 2.f}));

using UIRectTransform = UITest;

// Code that scrolls a list by setting its content's local position must move it
// (the level strip does), and anchored positions must show in the Transform.
TEST_F(UIRectTransform, TransformPositionAndAnchoredPositionStayInStep) {
    Canvas* canvas = UI::CreateCanvas("Canvas");
    RectTransform* strip = UI::CreateElement("Strip", canvas->transform());
    strip->Place({0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 200.f});
    RectTransform* content = UI::CreateElement("Content", strip->transform());
    content->SetAnchors({0.f, 0.f}, {0.f, 1.f});
    content->SetPivot({0.f, 0.5f});
    content->SetSizeDelta({2820.f, 0.f});
    content->SetAnchoredPosition({0.f, 0.f});
    // Anchor reference: the strip's left edge (x = -500 from its pivot).
    EXPECT_EQ(content->transform()->localPosition(), Vector3(-500.f, 0.f, 0.f));

    content->transform()->SetLocalPosition({-282.f * 3, 0.f, 0.f});
    EXPECT_NEAR(content->anchoredPosition().x, -282.f * 3 + 500.f, 1e-3f);
    UI::Layout(1920, 1080);
    EXPECT_NEAR(content->screenRect().x, 960.f - 500.f - 282.f * 3 + 500.f, 0.05f);

    // A parent resize re-places the child by its anchors, keeping its anchored position.
    strip->SetSizeDelta({800.f, 200.f});
    UI::Layout(1920, 1080);
    EXPECT_NEAR(content->anchoredPosition().x, -346.f, 1e-3f);
    EXPECT_NEAR(content->transform()->localPosition().x, -400.f - 346.f, 1e-3f);
}

// Overlay elements have window-pixel world positions (y up), and the Transform's
// scale and rotation shape what is drawn and hit.
TEST_F(UIRectTransform, TransformScaleAndRotationApplyToTheScreenRect) {
    SetScreen(1280, 720);
    Canvas* canvas = UI::CreateCanvas("Canvas");
    Image* img = UI::CreateImage("Img", canvas->transform(), Color::white());
    RectTransform* rt = img->rectTransform();
    rt->Place({0.f, 0.f}, {300.f, 150.f}, {200.f, 100.f});
    rt->SetPivot({0.5f, 0.5f});
    UI::Layout(1280, 720);
    Vector3 world = rt->transform()->position();
    EXPECT_NEAR(world.x, 300.f * 2 / 3, 1e-3f);
    EXPECT_NEAR(world.y, 150.f * 2 / 3, 1e-3f);

    rt->transform()->SetLocalScale({0.5f, 0.5f, 1.f});
    UI::Layout(1280, 720);
    Rect r = rt->screenRect();
    EXPECT_NEAR(r.width, 100.f * 2 / 3, 0.05f);
    EXPECT_NEAR(r.center().x, 200.f, 0.05f);
    EXPECT_NEAR(r.center().y, 720.f - 100.f, 0.05f);

    // A quarter turn swaps the footprint; a point beyond the short side now misses.
    rt->transform()->SetLocalScale({1.f, 1.f, 1.f});
    rt->transform()->SetLocalEulerAngles({0.f, 0.f, 90.f});
    UI::Layout(1280, 720);
    r = rt->screenRect();
    EXPECT_NEAR(r.width, 100.f * 2 / 3, 0.05f);
    EXPECT_NEAR(r.height, 200.f * 2 / 3, 0.05f);
    Vector2 c = r.center();
    EXPECT_TRUE(rt->ContainsScreenPoint(c + Vector2{0.f, 60.f}));
    EXPECT_FALSE(rt->ContainsScreenPoint(c + Vector2{40.f, 0.f}));
}

// A world-space canvas carried by an object (the on-car countdown): its anchored
// 3D position is its offset from the carrier, and it projects through the camera.
TEST_F(UIRectTransform, WorldSpaceCanvasFollowsItsCarrierThroughTheCamera) {
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({0.f, 0.f, 10.f});
    Canvas* timer = UI::CreateCanvas("OnCarTimer", 0, RenderMode::WorldSpace, nullptr, {200.f, 200.f}, 0.01f);
    timer->transform()->SetParent(car->transform());
    timer->rectTransform()->SetAnchoredPosition3D({0.f, 0.f, -5.f});
    EXPECT_EQ(timer->transform()->position(), Vector3(0.f, 0.f, 5.f));

    // Camera at the origin looking down +Z.
    UIFrameInfo info;
    info.screenWidth = 1920;
    info.screenHeight = 1080;
    info.viewProjection = Matrix4x4::Perspective(60.f, 1920.f / 1080.f, 0.1f, 100.f);
    UIDrawData data;
    CollectUIDrawData(info, data);
    Rect r = timer->rectTransform()->screenRect();
    // 2 m tall at 5 m under a 60° field of view: 2 / (2 × 5 × tan 30°) of the height.
    EXPECT_NEAR(r.height, 1080.f * 2.f / (10.f * std::tan(30.f * Mathf::Deg2Rad)), 0.5f);
    EXPECT_NEAR(r.center().x, 960.f, 0.5f);
    EXPECT_NEAR(r.center().y, 540.f, 0.5f);

    // Moving the car moves the countdown, for the eye and for the pointer; behind the
    // camera it draws nothing.
    UI::CreateImage("Ring", timer->transform(), Color::white());
    car->transform()->SetPosition({1.f, 0.f, 10.f});
    CollectUIDrawData(info, data);
    Vector2 centre = timer->rectTransform()->screenRect().center();
    EXPECT_GT(centre.x, 960.f + 100.f);
    EXPECT_FALSE(data.vertices.empty());
    auto hits = events.RaycastAll(centre);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name(), "Ring");
    EXPECT_TRUE(events.RaycastAll(centre + Vector2{120.f, 0.f}).empty());
    car->transform()->SetPosition({0.f, 0.f, -10.f});
    CollectUIDrawData(info, data);
    EXPECT_TRUE(data.vertices.empty());
}
