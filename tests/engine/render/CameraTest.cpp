/*
 * Checks which camera the engine picks and how that camera converts between world, viewport and
 * screen coordinates. Each test opens its own TestWorld and builds cameras through MakeCamera. The
 * selection tests change depth, enabled state and tags, then query again. The projection tests set
 * the Screen size before converting, because the expected pixels and the aspect ratio follow from
 * it.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

namespace {

// Depth is written after AddComponent, when the camera is already in the world, so the selection
// tests also depend on Rendering() using the current depth and not the one present when the
// component was added.
Camera* MakeCamera(const char* name, float depth, Vector3 pos = {}, Vector3 euler = {}) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetRotation(Quaternion::Euler(euler));
    auto* cam = go->AddComponent<Camera>();
    cam->depth = depth;
    return cam;
}

TEST(Camera, TheEnabledCameraWithTheHighestDepthRenders) {
    TestWorld w;
    EXPECT_EQ(Camera::Rendering(), nullptr);
    Camera* low = MakeCamera("Low", -1);
    Camera* high = MakeCamera("High", 5);
    // The highest depth is neither first nor last in creation order, so picking by order alone
    // would fail here.
    Camera* mid = MakeCamera("Mid", 2);
    EXPECT_EQ(Camera::Rendering(), high);
    high->SetEnabled(false);
    EXPECT_EQ(Camera::Rendering(), mid);
    mid->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::Rendering(), low);
    // A tie goes to the camera enabled last (it would be drawn on top).
    Camera* twin = MakeCamera("Twin", -1);
    EXPECT_EQ(Camera::Rendering(), twin);
    Object::Destroy(twin->gameObject());
    // The destroyed twin is checked only after a tick; with it gone, the tie at -1 falls back to
    // Low.
    w.Tick();
    EXPECT_EQ(Camera::Rendering(), low);
    high->SetEnabled(true);
    EXPECT_EQ(Camera::Rendering(), high);
}

TEST(Camera, MainPrefersTheTaggedCameraAndFallsBackToTheRenderingOne) {
    TestWorld w;
    Camera* orbit = MakeCamera("Orbit", 3);
    EXPECT_EQ(Camera::main(), orbit) << "no tagged camera: the rendering one";
    Camera* game = MakeCamera("Game", 0);
    game->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), game);
    // The tag steers main() alone: Game at depth 0 is main while Orbit at depth 3 still renders.
    EXPECT_EQ(Camera::Rendering(), orbit);
    game->SetEnabled(false);
    EXPECT_EQ(Camera::main(), orbit);
}

TEST(Camera, ScreenPointsFollowTheLeftHandedYUpFrameWithABottomLeftOrigin) {
    TestWorld w;
    Screen::SetSize(1280, 720);
    Camera* cam = MakeCamera("Cam", 0, {0, 1, -10});
    struct Case {
        Vector3 world;
        bool right, above;  // of the screen centre
    };
    const Case cases[] = {{{3, 1, 0}, true, false}, {{-3, 1, 0}, false, false}, {{0, 4, 0}, false, true}};
    // The unrotated camera at z = -10 looks along +Z, so this point lies 10 units ahead on the
    // axis and lands at 1280 / 2 = 640 and 720 / 2 = 360.
    const Vector3 centre = cam->WorldToScreenPoint({0, 1, 0});
    EXPECT_NEAR(centre.x, 640.f, 0.01f);
    EXPECT_NEAR(centre.y, 360.f, 0.01f);
    EXPECT_NEAR(centre.z, 10.f, 1e-3f) << "z is the distance in front of the camera";
    for (const Case& c : cases) {
        const Vector3 s = cam->WorldToScreenPoint(c.world);
        if (c.right) {
            EXPECT_GT(s.x, 700.f);
        } else if (c.world.x < 0) {
            EXPECT_LT(s.x, 580.f);
        }
        if (c.above) {
            EXPECT_GT(s.y, 420.f);
        }
    }
    EXPECT_LT(cam->WorldToScreenPoint({0, 1, -20}).z, 0.f) << "behind the camera";
}

TEST(Camera, RaysThroughScreenPointsHitWhatProjectsThere) {
    TestWorld w;
    Screen::SetSize(1280, 720);
    Camera* cam = MakeCamera("Cam", 0, {4, 6, -12}, {20, -15, 0});
    cam->fieldOfView = 70.f;
    const Vector3 points[] = {{0, 0, 0}, {3, 2, 5}, {-6, 1, 20}, {10, -2, 3}};
    for (const Vector3& p : points) {
        const Vector3 s = cam->WorldToScreenPoint(p);
        const Ray ray = cam->ScreenPointToRay(s);
        // The point lies on the ray: its offset from the origin is parallel to the direction.
        const Vector3 to = p - ray.origin;
        EXPECT_GT(Vector3::Dot(to.normalized(), ray.direction), 0.99999f) << ToString(p);
        // s still carries the distance in z, and that is what lets a pixel position return to a
        // single world point.
        const Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(Vector3::Distance(back, p), 0.f, 1e-3f) << ToString(p);
    }
    // The centre ray looks straight down the camera's forward axis.
    const Ray centre = cam->ScreenPointToRay({640, 360, 0});
    EXPECT_GT(Vector3::Dot(centre.direction, cam->transform()->forward()), 0.99999f);
    // Projecting the origin's offset onto the forward axis shows that rays start on the near
    // plane, not at the camera's position.
    EXPECT_NEAR(Vector3::Dot(centre.origin - cam->transform()->position(), cam->transform()->forward()),
                cam->nearClipPlane, 1e-3f);
}

TEST(Camera, AspectAndLensComeFromTheScreenAndTheFields) {
    TestWorld w;
    Screen::SetSize(1000, 500);
    Camera* cam = MakeCamera("Cam", 0);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
    cam->fieldOfView = 90.f;
    // A point on the top edge of a 90° view sits at 45° above the axis.
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 10, 10}).y, 1.f, 1e-4f);
    cam->orthographic = true;
    cam->orthographicSize = 5.f;
    // Orthographic size is half the view height: y = 5 is the top edge, and with aspect 2 the
    // right edge is at x = 5 * 2 = 10. The depth of 50 has no effect.
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 5, 50}).y, 1.f, 1e-4f);
    EXPECT_NEAR(cam->WorldToViewportPoint({10, 0, 50}).x, 1.f, 1e-4f);
    // The screen size outlives the test's world, so the 1280 by 720 used by the other tests is put
    // back.
    Screen::SetSize(1280, 720);
}

}  // namespace
