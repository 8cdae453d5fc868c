#pragma once
// An ordered array of waypoint positions laid along a course: what a path mover
// follows, and what progress displays measure distances along.
#include <vector>

#include "engine/core/Math.h"
#include "engine/motion/Spline.h"
#include "engine/scene/Component.h"

class WaypointPath : public Component {
public:
    // --- Shape (scene data) ---------------------------------------------------------------
    // World positions in the order they are passed.
    std::vector<Vector3> waypoints;
    // Curve through the waypoints instead of straight legs between them.
    bool smooth = false;
    // The last waypoint leads back to the first.
    bool closed = false;

    // --- Reading ------------------------------------------------------------------------------
    int Count() const { return static_cast<int>(waypoints.size()); }
    // Waypoint `index`, clamped into the array (the origin when it is empty).
    Vector3 GetWaypoint(int index) const;
    // Length of the path as travelled (curved when smooth).
    float Length() { return spline().length(); }
    // The path as a walkable curve; rebuilt when the waypoints or settings changed.
    const Spline& spline();

    // --- Building ------------------------------------------------------------------------------
    // Takes the waypoints from this object's children, in order (marker objects in a scene).
    void SetFromChildren();

private:
    Spline spline_;
};
