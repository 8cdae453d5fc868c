#pragma once
// Moves its object along a WaypointPath at a steady speed, once, round and round,
// or back and forth, announcing each waypoint it passes and the end of the path.
#include "engine/core/Event.h"
#include "engine/motion/WaypointPath.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

enum class PathLoop {
    Once,      // stop at the last waypoint
    Loop,      // start again from the first (a closed path runs on round)
    PingPong,  // turn back at each end
};

class SplinePathMover : public Component {
public:
    // --- Settings (scene data) ---------------------------------------------------------------
    // The path to follow; empty means the WaypointPath on this object.
    Ref<WaypointPath> path;
    // Metres per second along the path.
    float speed = 10.f;
    PathLoop loop = PathLoop::Once;
    // Face the direction of travel.
    bool orientToPath = true;
    // Start moving by itself before the first frame.
    bool playOnStart = false;

    // --- Events ------------------------------------------------------------------------------
    // A waypoint was reached (its index); the first fires as the move starts.
    Event<int> onWaypointReached;
    // The end of a Once path was reached; the mover stops there.
    Event<> onEnd;

    // --- Control -------------------------------------------------------------------------------
    // Puts the object at the first waypoint and sets off.
    void StartMove();
    // Halts where it is.
    void StopMove();
    bool isMoving() const { return moving_; }
    // Metres from the first waypoint, along the path.
    float distanceTravelled() const { return distance_; }

    void Start() override;
    void Update() override;

private:
    WaypointPath* Path();
    void Place(WaypointPath& p);
    void Announce(WaypointPath& p, float from, float to);

    bool moving_ = false;
    float distance_ = 0.f;
    float direction_ = 1.f;
};
