/*
 * Runs a follow camera behind a hero frame by frame and compares its position, yaw and pitch with
 * poses worked out by hand. The rig feeds orbit input through a callback, so a test sets a drag
 * and ticks the world. Following is tested with easing, orbiting with easing switched off, and a
 * wall is put in the way to shorten the distance.
 */
#include "engine/motion/OnFootFollowCamera.h"

#include <cmath>

#include "engine/motion/MotionTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

namespace {

struct OnFootRig {
    TestWorld w;
    PhysicsWorld physics;
    GameObject* hero = GameObject::Create("Hero");
    GameObject* camObj = GameObject::Create("FollowCam");
    OnFootFollowCamera* cam = nullptr;
    // The callback reads this afresh, so a value left here is applied again each frame until it is
    // changed.
    Vector2 drag;  // what the player drags this frame
    OnFootRig() {
        hero->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
        cam = camObj->AddComponent<OnFootFollowCamera>();
        cam->target = hero->transform();
        cam->cameraDistance = 4.f;
        cam->height = 1.5f;
        cam->pitch = 0.f;
        // The callback keeps this rig's address, so the rig must stay where it was built while the
        // camera can still ask for input.
        cam->orbitInput = [this] { return drag; };
    }
    Vector3 pos() const { return camObj->transform()->position(); }
    // The 1.5 repeats cam->height from the constructor; change both together.
    Vector3 pivot() const { return hero->transform()->position() + Vector3{0, 1.5f, 0}; }
};

TEST(MotionOnFootFollowCamera, StartsBehindTheCharacterAndFollowsIt) {
    OnFootRig r;
    r.hero->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    r.w.Tick();
    EXPECT_TRUE(Near(r.pos(), {-4, 1.5f, 0})) << "behind a character facing +X";
    EXPECT_LT(AimError(r.camObj->transform(), r.pivot()), 0.1f);

    r.hero->transform()->SetPosition({0, 0, 10});
    r.w.Tick();
    EXPECT_GT(Vector3::Distance(r.pos(), {-4, 1.5f, 10}), 0.5f) << "eases after the character";
    r.w.Frames(100);
    EXPECT_TRUE(Near(r.pos(), {-4, 1.5f, 10}, 1e-2f));
    EXPECT_LT(AimError(r.camObj->transform(), r.pivot()), 0.1f);

    // A new target and distance (the camera handed to a marker after a fall).
    auto* marker = GameObject::Create("camPoint");
    marker->transform()->SetPosition({20, 0, 0});
    r.cam->target = marker->transform();
    r.cam->cameraDistance = 5.f;
    r.w.Frames(100);
    EXPECT_NEAR(Vector3::Distance(r.pos(), marker->transform()->position() + Vector3{0, 1.5f, 0}), 5.f, 1e-2f);
}

TEST(MotionOnFootFollowCamera, DragOrbitsAroundThePivotWithinThePitchLimits) {
    OnFootRig r;
    // Without easing the camera reaches its final place within the frame, so each step can be
    // checked to a millimetre straight away.
    r.cam->followSmoothing = 0.f;
    r.w.Tick();
    // Each step starts where the one before ended, so their order matters. At 3° per unit the
    // second adds 2 × 5 × 3 = 30° of pitch, the third would reach 180° and is held at 60°, and the
    // last takes yaw from 90° to -30°, stored as 330°.
    struct Step {
        Vector2 drag;
        int frames;
        float yaw, pitch;
    } steps[] = {
        {{10, 0}, 3, 90.f, 0.f},    // 3 frames × 10 × 3° to the right
        {{0, -5}, 2, 90.f, 30.f},   // dragging down tilts to look down
        {{0, -50}, 1, 90.f, 60.f},  // stops at the upper limit
        {{0, 50}, 1, 90.f, -10.f},  // and at the lower
        {{-40, 0}, 1, 330.f, -10.f},  // wraps round through 0 into [0, 360)
    };
    for (const auto& s : steps) {
        r.drag = s.drag;
        r.w.Frames(s.frames);
        SCOPED_TRACE(testing::Message() << "yaw " << s.yaw << " pitch " << s.pitch);
        EXPECT_NEAR(r.cam->yaw, s.yaw, 1e-3f);
        EXPECT_NEAR(r.cam->pitch, s.pitch, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(r.pos(), r.pivot()), 4.f, 1e-3f);
        EXPECT_NEAR(r.pos().y - r.pivot().y, 4.f * std::sin(s.pitch * Mathf::Deg2Rad), 1e-3f)
            << "looking down puts the camera above the pivot";
        EXPECT_LT(AimError(r.camObj->transform(), r.pivot()), 0.1f);
    }
    // The last step's drag of -40 is still set and would turn the yaw assigned below by another
    // 120°.
    r.drag = {};
    r.cam->yaw = 90.f;
    r.cam->pitch = 0.f;
    r.w.Tick();
    EXPECT_TRUE(Near(r.pos(), {-4, 1.5f, 0})) << "yaw 90 sits on the -X side";
}

TEST(MotionOnFootFollowCamera, AWallBetweenPullsTheCameraInButTheCharacterDoesNot) {
    OnFootRig r;  // easing on: a wall still pulls the camera in at once
    r.w.Tick();
    EXPECT_TRUE(Near(r.pos(), {0, 1.5f, -4})) << "its own capsule is no wall";
    auto* wall = GameObject::Create("Wall");
    // With a depth of 1 m around z = -2.5 the wall spans -3 to -2. The near face is at -2, so the
    // expected -1.8 leaves 0.2 m of padding.
    wall->transform()->SetPosition({0, 1.5f, -2.5f});
    wall->AddComponent<BoxCollider>()->SetSize({5, 5, 1});
    r.w.Tick();
    EXPECT_TRUE(Near(r.pos(), {0, 1.5f, -1.8f}, 1e-2f)) << "at the wall's face, less the padding";
    Object::Destroy(wall);
    r.w.Frames(100);
    EXPECT_TRUE(Near(r.pos(), {0, 1.5f, -4}, 1e-2f)) << "eases back out once the wall is gone";
}

}  // namespace
