#include "engine/motion/SplinePathMover.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace {
// Distances add up float steps: ten 1 m steps must reach a waypoint 10 m on.
constexpr float kDistanceSlack = 1e-3f;
}  // namespace

WaypointPath* SplinePathMover::Path() {
    if (WaypointPath* p = path.get()) return p;
    return GetComponent<WaypointPath>();
}

void SplinePathMover::Start() {
    if (playOnStart) StartMove();
}

void SplinePathMover::StartMove() {
    WaypointPath* p = Path();
    if (!p || p->Count() == 0) return;
    distance_ = 0.f;
    direction_ = 1.f;
    moving_ = true;
    Place(*p);
    onWaypointReached.Invoke(0);
}

void SplinePathMover::StopMove() { moving_ = false; }

void SplinePathMover::Place(WaypointPath& p) {
    const Spline& s = p.spline();
    transform()->SetPosition(s.PointAtDistance(distance_));
    Vector3 dir = s.TangentAtDistance(distance_) * direction_;
    if (orientToPath && dir.sqrMagnitude() > 0.f) transform()->SetRotation(Quaternion::LookRotation(dir));
}

// Raises the waypoints passed going from `from` to `to` (both within the path).
void SplinePathMover::Announce(WaypointPath& p, float from, float to) {
    const Spline& s = p.spline();
    const int n = p.Count();
    if (to > from) {
        for (int i = 0; i < n; ++i)
            if (float d = s.DistanceAtPoint(i); d > from + kDistanceSlack && d <= to + kDistanceSlack)
                onWaypointReached.Invoke(i);
        // On a closed path the first waypoint is met again at the full length.
        if (s.closed() && to >= s.length() && from < s.length()) onWaypointReached.Invoke(0);
    } else {
        for (int i = n - 1; i >= 0; --i)
            if (float d = s.DistanceAtPoint(i); d < from - kDistanceSlack && d >= to - kDistanceSlack)
                onWaypointReached.Invoke(i);
    }
}

void SplinePathMover::Update() {
    if (!moving_) return;
    WaypointPath* p = Path();
    if (!p || p->Count() == 0) {
        moving_ = false;
        return;
    }
    const float length = p->Length();
    if (length <= 0.f) {
        // A single waypoint: the path is over as soon as it began.
        moving_ = false;
        if (loop == PathLoop::Once) onEnd.Invoke();
        return;
    }
    float step = speed * Time::deltaTime();
    // A long frame may cover several turns or laps; each is announced in order.
    while (moving_ && step > 0.f) {
        float next = distance_ + step * direction_;
        const bool atEnd = direction_ > 0.f ? next >= length - kDistanceSlack : next <= kDistanceSlack;
        if (!atEnd) {
            Announce(*p, distance_, next);
            distance_ = next;
            break;
        }
        const float end = direction_ > 0.f ? length : 0.f;
        Announce(*p, distance_, end);
        step -= std::fabs(end - distance_);
        if (loop == PathLoop::Once) {
            distance_ = end;
            moving_ = false;
            Place(*p);
            onEnd.Invoke();
            return;
        }
        if (loop == PathLoop::Loop) {
            distance_ = 0.f;
            // An open path jumps back to its start, which counts as reaching it again.
            if (!p->spline().closed()) onWaypointReached.Invoke(0);
        } else {
            distance_ = end;
            direction_ = -direction_;
        }
    }
    Place(*p);
}
