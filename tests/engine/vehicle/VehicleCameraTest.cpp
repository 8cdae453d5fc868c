/*
 * Checks where three vehicle cameras place themselves, by stepping the world and comparing their
 * transforms with the target's. VehicleCamera is tested for finding its target, for damping and
 * for its mode cycle; VehicleFixedCamera for following during a jump; VehicleViewCamera for its
 * defaults and for snapping against gliding. Cameras move when the world ticks, so a changed mode,
 * target or flag needs at least one step before the position is read. The active player vehicle
 * and the jump hook live in singletons that VehicleScene resets.
 */
#include <gtest/gtest.h>

#include "engine/vehicle/CameraViewSettings.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleFixedCamera.h"
#include "engine/vehicle/VehicleTestScene.h"
#include "engine/vehicle/VehicleViewCamera.h"

namespace {

// Heading in degrees from +Z, growing towards +X: (1, 0, 0) gives 90. Height is ignored.
float Yaw(const Vector3& v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }

TEST(VehicleCamera, ThirdPersonSitsBehindAndAboveTheActivePlayerVehicle) {
    VehicleScene s;
    s.Ground(0.f, {1000, 1, 1000}, {0, 0, 0});
    CarController* car = s.Car();
    auto* cam = GameObject::Create("CarCamera")->AddComponent<VehicleCamera>();
    s.Steps(1);
    // Taken after a step without any target, to prove later that registering a car is what moves
    // the camera.
    const Vector3 start = cam->transform()->position();
    EXPECT_EQ(cam->Target(), nullptr);
    VehicleSceneManager::Instance().RegisterPlayerVehicle(car);
    EXPECT_EQ(cam->Target(), car) << "no car of its own: the active player vehicle";
    s.Steps(1);
    const Vector3 c = car->transform()->position();
    const Vector3 p = cam->transform()->position();
    EXPECT_NE(p.z, start.z);
    // The car faces +Z, so behind it means a smaller z.
    EXPECT_NEAR(p.z, c.z - cam->TPSDistance, 0.05f) << "snaps behind on the first frame";
    EXPECT_NEAR(p.y, c.y + cam->TPSHeight, 0.05f);
    EXPECT_GT(Vector3::Dot(cam->transform()->forward(), Vector3::forward()), 0.9f) << "looks at the car";

    // The disabled camera holds still.
    cam->SetEnabled(false);
    // The car drives away while the camera is off, so a camera that still updated would change its
    // z.
    car->gasInput = 1.f;
    s.Steps(50);
    EXPECT_EQ(cam->transform()->position().z, p.z);
    cam->SetEnabled(true);
    s.Steps(1);
    // One step after being enabled the camera is back in place, although the car moved for 50
    // steps; it does not have to catch up slowly.
    EXPECT_NEAR(cam->transform()->position().z, car->transform()->position().z - cam->TPSDistance, 0.5f);
}

TEST(VehicleCamera, RotationDampingSetsHowFastTheViewSwingsRoundAndZeroFreezesIt) {
    // Returns the angle between the camera's line to the car and the car's direction of travel
    // after 60 steps of full lock.
    auto lagAfterTurn = [](float damping) {
        VehicleScene s;
        s.Ground(0.f, {1000, 1, 1000}, {0, 0, 0});
        CarController* car = s.Car();
        auto* cam = GameObject::Create("CarCamera")->AddComponent<VehicleCamera>();
        cam->SetTarget(car);
        cam->TPSRotationDamping = damping;
        car->gasInput = 1.f;
        s.StepsUntil([&] { return car->speed > 50.f; }, 2000);
        car->steerInput = 1.f;
        s.Steps(60);
        // Flattened to the ground plane, so the camera's height above the car does not count.
        const Vector3 toCar = Vector3::ProjectOnPlane(car->transform()->position() - cam->transform()->position(), Vector3::up());
        // DeltaAngle takes the short way round: headings of 350 and 10 are 20 apart, not 340.
        return std::fabs(Mathf::DeltaAngle(Yaw(toCar), Yaw(car->rigid()->velocity())));
    };
    const float frozen = lagAfterTurn(0.f), slow = lagAfterTurn(1.f), quick = lagAfterTurn(8.f);
    EXPECT_GT(frozen, 35.f) << "with no rotation damping the heading stays where it was";
    EXPECT_LT(quick, slow);
    EXPECT_LT(slow, frozen);
    EXPECT_LT(quick, 15.f);
}

TEST(VehicleCamera, ModesCycleAndEachPlacesTheCamera) {
    VehicleScene s;
    s.Ground();
    CarController* car = s.Car();
    auto* fixedGo = GameObject::Create("FixedCam");
    fixedGo->transform()->SetPosition({20, 5, 10});
    auto* cam = GameObject::Create("CarCamera")->AddComponent<VehicleCamera>();
    cam->SetTarget(car);
    // Fixed mode takes its position from this camera, so it is assigned before the cycle gets
    // there.
    cam->fixedCamera = fixedGo->AddComponent<VehicleFixedCamera>();
    s.Settle(5);
    const Vector3 c = car->transform()->position();
    using M = VehicleCamera::CameraMode;
    // Four calls go through FPS, TOP and FIXED and come back to TPS. Placement is read one step
    // after each of the first three changes.
    cam->ChangeCamera();
    EXPECT_EQ(cam->cameraMode, M::FPS);
    s.Steps(1);
    // FPSOffset is in the car's own space, so TransformPoint is needed to get the expected world
    // position.
    EXPECT_NEAR((cam->transform()->position() - car->transform()->TransformPoint(cam->FPSOffset)).magnitude(), 0.f, 1e-3f);
    cam->ChangeCamera();
    s.Steps(1);
    EXPECT_EQ(cam->cameraMode, M::TOP);
    EXPECT_NEAR(cam->transform()->position().y, c.y + cam->TOPHeight, 0.05f);
    // Within about 8 degrees of straight down.
    EXPECT_LT(cam->transform()->forward().y, -0.99f);
    cam->ChangeCamera();
    s.Steps(1);
    EXPECT_EQ(cam->cameraMode, M::FIXED);
    EXPECT_EQ(cam->transform()->position(), fixedGo->transform()->position());
    cam->ChangeCamera();
    EXPECT_EQ(cam->cameraMode, M::TPS);
}

TEST(VehicleFixedCamera, FollowsThePlayerVehicleOnlyWhileAJumpIsInProgress) {
    VehicleScene s;
    s.Ground();
    CarController* car = s.Car();
    VehicleSceneManager::Instance().RegisterPlayerVehicle(car);
    bool jumping = false;
    VehicleSettings::Instance().jumpInProgress = [&] { return jumping; };
    auto* go = GameObject::Create("FixedCam");
    go->transform()->SetPosition({10, 4, -5});
    // Kept from before the drive, so a camera that turned to watch the car without moving would be
    // caught too.
    const Quaternion heldRotation = go->transform()->rotation();
    auto* fixed = go->AddComponent<VehicleFixedCamera>();
    car->gasInput = 1.f;
    s.Steps(100);
    EXPECT_FALSE(fixed->following());
    EXPECT_EQ(go->transform()->position(), (Vector3{10, 4, -5})) << "holds still while no jump is flagged";
    EXPECT_EQ(go->transform()->rotation().w, heldRotation.w);

    jumping = true;
    s.Steps(1);
    // Measured after the first step of the jump: this is the place beside the car that the camera
    // should keep.
    const Vector3 offset = go->transform()->position() - car->transform()->position();
    s.Steps(100);
    EXPECT_TRUE(fixed->following());
    // The bound grows with speed: at 30 m/s and a damping of 10, the camera may be 30 / 10 + 0.5 =
    // 3.5 from its place.
    const Vector3 now = go->transform()->position() - car->transform()->position();
    // It trails its place by about speed / damping, never more.
    EXPECT_LT((now - offset).magnitude(), car->rigid()->velocity().magnitude() / fixed->followDamping + 0.5f)
        << "keeps its place beside the car";
    EXPECT_GT(Vector3::Dot(go->transform()->forward(), (car->transform()->position() - go->transform()->position()).normalized()),
              0.99f);

    jumping = false;
    // One step lets the camera see that the jump is over; from then on it must stay exactly where
    // it was left.
    s.Steps(1);
    const Vector3 left = go->transform()->position();
    s.Steps(50);
    EXPECT_EQ(go->transform()->position(), left);
}

TEST(VehicleViewCamera, DefaultSettingsRecords) {
    const CameraOrbitSettings o;
    const float orbit[] = {o.distance, o.horizontalSpeed, o.verticalSpeed, o.distanceSpeed, o.minVerticalAngle,
                           o.maxVerticalAngle, o.minDistance, o.maxDistance, o.orbitDamping, o.distanceDamping};
    // Values are matched by position, so this list must keep the order of the fields above. The
    // index in a failure message counts from 0 in that order.
    const float orbitWant[] = {10, 5, 2.5f, 10, -20, 80, 5, 50, 4, 4};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(orbit[i], orbitWant[i]) << "orbit field " << i;
    const CameraSmoothFollowSettings f;
    const float follow[] = {f.distance, f.height, f.viewHeightRatio, f.heightDamping, f.rotationDamping, f.velocityDamping};
    const float followWant[] = {10, 5, 0.5f, 2, 3, 5};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(follow[i], followWant[i]) << "follow field " << i;
    EXPECT_TRUE(f.followVelocity);
}

TEST(VehicleViewCamera, FixedSitsOnTheViewpointAndAViewChangeSnapsInsteadOfGliding) {
    TestWorld w;
    auto* a = GameObject::Create("ViewA");
    // A yaw of 90 turns the viewpoint to face +X, so behind it is -X in the follow check below.
    a->transform()->SetPositionAndRotation({0, 1, 0}, Quaternion::Euler(0, 90, 0));
    auto* b = GameObject::Create("ViewB");
    b->transform()->SetPosition({40, 0, 0});
    auto* cam = GameObject::Create("ViewCam")->AddComponent<VehicleViewCamera>();
    cam->mode = VehicleViewCamera::Fixed;
    cam->target = a->transform();
    w.Tick();
    EXPECT_EQ(cam->transform()->position(), a->transform()->position());
    EXPECT_NEAR(Quaternion::Angle(cam->transform()->rotation(), a->transform()->rotation()), 0.f, 0.01f);

    cam->mode = VehicleViewCamera::SmoothFollow;
    w.Tick();  // a new mode starts in place
    const CameraSmoothFollowSettings& s = cam->smoothFollowSettings;
    // With a distance of 10 and a height of 5, the camera belongs at (-10, 6, 0).
    EXPECT_NEAR((cam->transform()->position() - (a->transform()->position() - Vector3::right() * s.distance + Vector3::up() * s.height)).magnitude(), 0.f, 1e-3f);
    // Moving the target: the follow glides after it...
    a->transform()->SetPosition({0, 6, 0});
    w.Tick();
    // The target rose by 5, and after one tick the camera must still be at least 0.5 short, which
    // shows that it glides.
    EXPECT_LT(cam->transform()->position().y, 6.f + s.height - 0.5f);
    w.Frames(200);
    EXPECT_NEAR(cam->transform()->position().y, 6.f + s.height, 0.05f);
    // ...a view change jumps, once.
    a->transform()->SetPosition({0, 0, 0});
    // A one-shot request: the camera clears the flag when it has jumped, so later moves glide
    // again.
    cam->view_change = true;
    w.Tick();
    EXPECT_FALSE(cam->view_change);
    EXPECT_NEAR(cam->transform()->position().y, s.height, 1e-3f);

    cam->mode = VehicleViewCamera::Orbit;
    cam->target = b->transform();
    w.Tick();
    // Mode and target change together, and a single tick already puts the camera at the full orbit
    // distance from the new target.
    EXPECT_NEAR((cam->transform()->position() - b->transform()->position()).magnitude(), cam->orbitSettings.distance, 1e-3f);
    EXPECT_GT(Vector3::Dot(cam->transform()->forward(), (b->transform()->position() - cam->transform()->position()).normalized()), 0.999f);
    EXPECT_NEAR(cam->orbitPitch(), 20.f, 1e-3f);
}

}  // namespace
