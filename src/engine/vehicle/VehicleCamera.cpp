/*
 * Places the camera for the current mode from LateUpdate. TPS eases yaw_ and height_ towards the
 * car, while the other modes are set directly from the car or a fixed camera. snapNext_ links the
 * calls: a new target, a new mode or enabling sets it, and the next LateUpdate that has a car
 * jumps straight into place instead of easing.
 */
#include "engine/vehicle/VehicleCamera.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleFixedCamera.h"
#include "engine/vehicle/VehicleSceneManager.h"

namespace {
// Above this speed (m/s, forwards) the third-person view trails the motion
// rather than the nose, so a slide is seen from behind the slide.
constexpr float kTrailMotionSpeed = 5.f;

// Yaw is measured from +z towards +x: (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float YawOf(const Vector3& v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }
}  // namespace

CarController* VehicleCamera::Target() const {
    if (CarController* car = playerCar.get()) return car;
    return VehicleSceneManager::Instance().activePlayerVehicle();
}

void VehicleCamera::SetTarget(CarController* car) {
    playerCar = car;
    snapNext_ = true;
}

void VehicleCamera::SetMode(CameraMode mode) {
    if (mode != cameraMode) snapNext_ = true;
    cameraMode = mode;
}

void VehicleCamera::ChangeCamera() {
    // The remainder wraps the last mode round to the first, so the modes have to be numbered 0 to
    // 3 without gaps.
    SetMode(static_cast<CameraMode>((static_cast<int>(cameraMode) + 1) % 4));
}

void VehicleCamera::OnEnable() { snapNext_ = true; }

void VehicleCamera::Snap() {
    if (CarController* car = Target()) Place(car, 0.f, true);
}

void VehicleCamera::LateUpdate() {
    CarController* car = Target();
    if (!car) return;
    Place(car, Time::deltaTime(), snapNext_);
    snapNext_ = false;
}

void VehicleCamera::Place(CarController* car, float dt, bool snap) {
    Transform* ct = car->transform();
    const Vector3 p = ct->position();
    switch (cameraMode) {
        case CameraMode::TPS: {
            Vector3 heading = Vector3::ProjectOnPlane(ct->forward(), Vector3::up());
            if (Rigidbody* rb = car->rigid()) {
                const Vector3 v = Vector3::ProjectOnPlane(rb->velocity(), Vector3::up());
                if (v.magnitude() > kTrailMotionSpeed && Vector3::Dot(v, heading) > 0.f) heading = v;
            }
            // A nose pointing straight up or down gives no heading, so the old yaw is kept.
            const float wantYaw = heading.sqrMagnitude() > 1e-6f ? YawOf(heading) : yaw_;
            const float wantHeight = p.y + TPSHeight;
            if (snap) {
                yaw_ = wantYaw;
                height_ = wantHeight;
            } else {
                // LerpAngle takes the short way round, so 350 to 10 is a turn of 20 degrees. A
                // damping of 3 with a dt of 0.02 closes 6% of the gap in one frame.
                yaw_ = Mathf::LerpAngle(yaw_, wantYaw, TPSRotationDamping * dt);
                height_ = Mathf::Lerp(height_, wantHeight, TPSHeightDamping * dt);
            }
            Vector3 pos = p - Quaternion::Euler(0.f, yaw_, 0.f) * Vector3::forward() * TPSDistance;
            pos.y = height_;
            transform()->SetPosition(pos);
            transform()->LookAt(p + Vector3::up() * TPSLookHeight);
            break;
        }
        case CameraMode::FPS:
            transform()->SetPositionAndRotation(ct->TransformPoint(FPSOffset), ct->rotation());
            break;
        case CameraMode::TOP: {
            Vector3 nose = Vector3::ProjectOnPlane(ct->forward(), Vector3::up());
            if (nose.sqrMagnitude() < 1e-6f) nose = Vector3::forward();
            transform()->SetPositionAndRotation(p + Vector3::up() * TOPHeight,
                                                Quaternion::LookRotation(Vector3::down(), nose.normalized()));
            break;
        }
        case CameraMode::FIXED:
            if (VehicleFixedCamera* fixed = fixedCamera.get())
                transform()->SetPositionAndRotation(fixed->transform()->position(), fixed->transform()->rotation());
            else
                transform()->LookAt(p);
            break;
    }
    // The other modes keep yaw_ and height_ in line with the car, so TPS starts from behind it,
    // not from where it last left off.
    yaw_ = cameraMode == CameraMode::TPS ? yaw_ : YawOf(Vector3::ProjectOnPlane(ct->forward(), Vector3::up()));
    if (cameraMode != CameraMode::TPS) height_ = p.y + TPSHeight;
}
