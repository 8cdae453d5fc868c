#pragma once
// The settings records of the vehicle view camera's follow and orbit views.
// Plain data; VehicleViewCamera reads them each frame.

// Orbit view: the camera circles its target under the player's drag.
struct CameraOrbitSettings {
    float distance = 10.f;
    float horizontalSpeed = 5.f;    // degrees of yaw per unit of "Mouse X"
    float verticalSpeed = 2.5f;     // degrees of pitch per unit of "Mouse Y"
    float distanceSpeed = 10.f;     // metres per unit of scroll
    float minVerticalAngle = -20.f;
    float maxVerticalAngle = 80.f;
    float minDistance = 5.f;
    float maxDistance = 50.f;
    float orbitDamping = 4.f;       // per second; 0 turns at once
    float distanceDamping = 4.f;
};

// Smooth-follow view: behind and above the target, trailing it.
struct CameraSmoothFollowSettings {
    float distance = 10.f;
    float height = 5.f;
    float viewHeightRatio = 0.5f;   // aim at this share of `height` above the target
    float heightDamping = 2.f;
    float rotationDamping = 3.f;
    bool followVelocity = true;     // trail the direction of motion rather than the nose
    float velocityDamping = 5.f;
};
