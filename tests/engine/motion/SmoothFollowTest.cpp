/*
 * Checks a camera that trails a car at a fixed distance and height behind its heading and looks at
 * it. The tests let it settle from far away, compare single eased frames with the rest pose, and
 * confirm that it stays put when disabled, paused or left without a target.
 */
#include "engine/motion/SmoothFollow.h"

#include "engine/motion/MotionTestSupport.h"
#include "support/TestWorld.h"

namespace {

struct FollowRig {
    GameObject* car = GameObject::Create("Car");
    // Must stay above follow, whose initialiser uses it; members initialise in declaration order.
    GameObject* cam = GameObject::Create("Cam");
    SmoothFollow* follow = cam->AddComponent<SmoothFollow>();
    FollowRig() {
        follow->target = car->transform();
        // Far from the tested rest poses, so the camera has to travel to reach them.
        cam->transform()->SetPosition({30, 0, 30});
    }
};

TEST(MotionSmoothFollow, SettlesBehindTheTargetHeadingAndLooksAtIt) {
    struct Case {
        float yaw;
        Vector3 carPos;
        // Added to the car's position: at yaw 180 the car faces -Z, so behind is +Z and (3, 2, 1)
        // gives (3, 2 + 5, 1 + 10).
        Vector3 rest;  // distance 10, height 5 behind the heading
    } cases[] = {
        {0.f, {0, 0, 0}, {0, 5, -10}},
        {90.f, {0, 0, 0}, {-10, 5, 0}},
        {180.f, {3, 2, 1}, {3, 7, 11}},
        {-90.f, {0, -4, 0}, {10, 1, 0}},
    };
    for (const auto& c : cases) {
        TestWorld w;
        FollowRig rig;
        rig.car->transform()->SetPosition(c.carPos);
        rig.car->transform()->SetRotation(Quaternion::Euler(0, c.yaw, 0));
        w.Frames(600);
        EXPECT_TRUE(Near(rig.cam->transform()->position(), c.rest, 1e-2f)) << "yaw " << c.yaw;
        EXPECT_LT(AimError(rig.cam->transform(), c.carPos), 0.1f) << "yaw " << c.yaw;
    }
}

TEST(MotionSmoothFollow, DampingEasesInsteadOfSnappingAndIgnoresPitch) {
    TestWorld w;
    FollowRig rig;
    rig.follow->Snap();
    EXPECT_TRUE(Near(rig.cam->transform()->position(), {0, 5, -10}));
    // The car turns to face +X and climbs: one frame later the camera has moved only
    // part of the way, in both heading and height.
    rig.car->transform()->SetRotation(Quaternion::Euler(-20, 90, 0));
    // The wanted height rises from 5 to 4 + 5 = 9, the range checked below.
    rig.car->transform()->SetPosition({0, 4, 0});
    w.Tick();
    Vector3 p = rig.cam->transform()->position();
    EXPECT_GT(p.y, 5.f);
    EXPECT_LT(p.y, 9.f);
    // Gives 0° for the old pose (0, 5, -10) and 90° for the new one (-10, 9, 0), so a value in
    // between means a swing under way.
    float heading = std::atan2(-p.x, -p.z) * Mathf::Rad2Deg;  // direction from camera to car
    EXPECT_GT(heading, 0.f);
    EXPECT_LT(heading, 90.f);
    w.Frames(600);
    EXPECT_TRUE(Near(rig.cam->transform()->position(), {-10, 9, 0}, 1e-2f)) << "the car's pitch never tilts the rest pose";
}

TEST(MotionSmoothFollow, StandsStillWhenDisabledWithoutTargetOrWhilePaused) {
    TestWorld w;
    FollowRig rig;
    const Vector3 start = rig.cam->transform()->position();
    rig.follow->SetEnabled(false);
    w.Frames(20);
    EXPECT_EQ(rig.cam->transform()->position(), start);

    rig.follow->SetEnabled(true);
    w.Tick();
    // Gives the camera somewhere to swing to; without the turn it could stand still even if
    // pausing did not work.
    rig.car->transform()->SetRotation(Quaternion::Euler(0, 120, 0));
    Time::SetTimeScale(0.f);
    const Vector3 paused = rig.cam->transform()->position();
    w.Frames(20);
    EXPECT_TRUE(Near(rig.cam->transform()->position(), paused)) << "no scaled time, no swing";
    // Time has to run again before the next part, or the pause alone would hold the camera still.
    Time::SetTimeScale(1.f);

    Object::Destroy(rig.car);
    w.Tick();
    const Vector3 after = rig.cam->transform()->position();
    w.Frames(20);
    EXPECT_EQ(rig.cam->transform()->position(), after) << "a destroyed target reads empty";
}

}  // namespace
