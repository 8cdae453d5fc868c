/*
 * Hands out a waypoint list as clamped points or as a curve. The curve is cached and checked for
 * staleness only inside spline(), so edits to the public fields take effect at its next call.
 */
#include "engine/motion/WaypointPath.h"

#include <algorithm>

#include "engine/scene/Transform.h"

Vector3 WaypointPath::GetWaypoint(int index) const {
    if (waypoints.empty()) return {};
    // With 3 waypoints, index 7 reads the last one and -1 the first.
    return waypoints[static_cast<size_t>(std::clamp(index, 0, Count() - 1))];
}

const Spline& WaypointPath::spline() {
    // The waypoints are public scene data: notice edits instead of trusting a setter.
    if (spline_.points() != waypoints || spline_.smooth() != smooth || spline_.closed() != (closed && Count() > 2))
        spline_ = Spline(waypoints, smooth, closed);
    return spline_;
}

void WaypointPath::SetFromChildren() {
    waypoints.clear();
    for (Transform* child : transform()->children()) waypoints.push_back(child->position());
}
