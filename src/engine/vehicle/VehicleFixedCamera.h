#pragma once
// A camera at a point of the course that watches the player's car fly: while
// the game's jump hook (VehicleSettings::jumpInProgress) holds, it follows the
// active player vehicle, keeping the offset it had when the jump began and
// looking at the car; otherwise it holds still, neither moving nor turning.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class VehicleFixedCamera : public Component {
public:
    // How fast the camera closes on its place beside the car, per second (0: at once).
    float followDamping = 6.f;
    // The offset from the car is kept at most this long and at least minDistance.
    float maxDistance = 25.f;
    float minDistance = 6.f;

    // True while it is following (the jump hook held at the last LateUpdate).
    bool following() const { return following_; }

    void LateUpdate() override;

private:
    bool following_ = false;
    Vector3 offset_;
};
