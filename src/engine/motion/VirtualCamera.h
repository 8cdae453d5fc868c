#pragma once
// A camera placement that owns no lens of its own: it describes where a shot
// should be (following one object, aiming at another) and a CameraBrain on the
// real camera takes the pose of the best one. Showing the object puts the shot
// up for selection, hiding it withdraws it; Follow and LookAt may be changed at
// any time, as a jump sequence does when it aims a side camera at the car.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

// Where the real camera should be, and its lens.
struct CameraPose {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.f;
};

// In which axes `followOffset` is measured.
enum class FollowOffsetSpace {
    World,   // world axes: the shot keeps its bearing while the target turns
    Target,  // the Follow target's own axes: the shot turns with the target
};

class VirtualCamera : public Component {
public:
    // --- Shot ----------------------------------------------------------------------------
    // Object the camera sits on (plus followOffset); empty: the camera stays at this object.
    Ref<Transform> Follow;
    // Object the camera aims at (plus lookAtOffset); empty: this object's own rotation.
    Ref<Transform> LookAt;
    Vector3 followOffset;
    FollowOffsetSpace followOffsetSpace = FollowOffsetSpace::World;
    // In world axes, from the LookAt target's origin (aim above a car's pivot, say).
    Vector3 lookAtOffset;
    // Vertical field of view of the lens, in degrees.
    float fieldOfView = 60.f;

    // --- Selection --------------------------------------------------------------------
    // The active camera with the highest priority is shown; on a tie the one shown last.
    int Priority = 10;

    // --- Pose ---------------------------------------------------------------------------
    // Works out the pose for this frame and moves this object there, so the shot can be
    // inspected (and parented to) like any other object.
    CameraPose UpdatePose();

    void OnEnable() override;
};
