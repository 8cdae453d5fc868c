#pragma once
// The driving camera: follows the player's car (its own `playerCar`, or the
// scene manager's active player vehicle when that is empty) in one of a few
// views. Runs in LateUpdate, after the car's pose of this frame is known.
//
// Third person (TPS): behind the car at `TPSDistance`, `TPSHeight` above it;
// the height follows at `TPSHeightDamping` and the heading at
// `TPSRotationDamping` (both per second; 0 freezes that part, which is how a
// stunt section stops the swing). The heading follows the car's motion while it
// moves fast enough, so a car sliding or rolling backwards is not chased round.
// The enable switch is the component's `enabled`.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class CarController;
class VehicleFixedCamera;

class VehicleCamera : public Component {
public:
    enum class CameraMode {
        TPS = 0,    // third person, behind and above
        FPS = 1,    // the driver's eyes (hood view)
        TOP = 2,    // high above, looking down
        FIXED = 3,  // from the fixed camera's point (or held where it is)
    };

    // --- Target ---------------------------------------------------------------------------
    Ref<CarController> playerCar;
    // The car followed this frame: playerCar, else the active player vehicle.
    CarController* Target() const;
    // Follows `car` and jumps behind it at once.
    void SetTarget(CarController* car);

    // --- Mode -----------------------------------------------------------------------------
    CameraMode cameraMode = CameraMode::TPS;
    void SetMode(CameraMode mode);
    // The next view, in the order above (a view button).
    void ChangeCamera();

    // --- Third person ----------------------------------------------------------------------
    float TPSDistance = 6.5f;
    float TPSHeight = 2.2f;
    float TPSHeightDamping = 10.f;
    float TPSRotationDamping = 5.f;
    // Metres above the car's pivot that the camera aims at.
    float TPSLookHeight = 1.f;

    // --- Other views ------------------------------------------------------------------------
    Vector3 FPSOffset{0.f, 1.25f, 0.4f};  // in the car's space
    float TOPHeight = 22.f;
    // The point FIXED mode looks from; empty holds the camera where it is.
    Ref<VehicleFixedCamera> fixedCamera;

    // --- Moments ----------------------------------------------------------------------------
    void OnEnable() override;
    void LateUpdate() override;
    // Places the camera for the current mode with no damping.
    void Snap();

private:
    void Place(CarController* car, float dt, bool snap);

    float yaw_ = 0.f;
    float height_ = 0.f;
    bool snapNext_ = true;
};
