/*
 * Moves the camera along with the active player car while the jump hook holds. `following_`
 * records that this jump's offset has been taken; clearing it when the hook drops or the car is
 * gone makes the next jump take a new one.
 */
#include "engine/vehicle/VehicleFixedCamera.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleSceneManager.h"
#include "engine/vehicle/VehicleSettings.h"

void VehicleFixedCamera::LateUpdate() {
    CarController* car = VehicleSceneManager::Instance().activePlayerVehicle();
    if (!car || !VehicleSettings::Instance().JumpInProgress()) {
        following_ = false;
        return;
    }
    const Vector3 p = car->transform()->position();
    if (!following_) {
        // Keep the view the course gave at the take-off, within sensible bounds.
        offset_ = transform()->position() - p;
        // With the default bounds, a camera 40 m away is drawn in to 25 m along the same line.
        const float d = offset_.magnitude();
        if (d < 1e-4f) offset_ = Vector3{0.f, 0.5f, -1.f}.normalized() * minDistance;
        else offset_ = offset_ * (std::clamp(d, minDistance, maxDistance) / d);
        following_ = true;
    }
    const Vector3 want = p + offset_;
    const float k = followDamping > 0.f ? followDamping * Time::deltaTime() : 1.f;
    transform()->SetPosition(Vector3::Lerp(transform()->position(), want, k));
    transform()->LookAt(p);
}
