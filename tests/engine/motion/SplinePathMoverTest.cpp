/*
 * Moves an object along a waypoint path at constant speed and records the waypoint and end events
 * it raises. StartMove places the object on the first waypoint and reports it; the frames that
 * follow carry it on by speed × 0.02 s. Stopping at the end, the looping modes, a path owned by
 * another object and a missing path are covered.
 */
#include "engine/motion/SplinePathMover.h"

#include "engine/motion/MotionTestSupport.h"
#include "support/TestWorld.h"

namespace {

struct MoverRig {
    GameObject* go = GameObject::Create("Marker");
    WaypointPath* path = go->AddComponent<WaypointPath>();
    // The rig never assigns mover->path, so the mover has to find the WaypointPath on its own
    // object.
    SplinePathMover* mover = go->AddComponent<SplinePathMover>();
    std::vector<int> reached;
    int ends = 0;
    MoverRig(std::vector<Vector3> pts, float speed) {
        path->waypoints = std::move(pts);
        mover->speed = speed;
        mover->onWaypointReached.AddListener([this](int i) { reached.push_back(i); });
        mover->onEnd.AddListener([this] { ++ends; });
    }
};

TEST(MotionSplinePathMover, VisitsTheWaypointsInOrderAndStopsAtTheEnd) {
    TestWorld w;
    MoverRig r({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 10.f);  // 20 m at 10 m/s
    // Away from the path, so that the next check shows StartMove doing the placing.
    r.go->transform()->SetPosition({50, 50, 50});
    r.mover->StartMove();
    EXPECT_TRUE(Near(r.go->transform()->position(), {0, 0, 0})) << "starts at the first waypoint";
    EXPECT_EQ(r.reached, std::vector<int>{0});
    w.Frames(25);
    EXPECT_TRUE(Near(r.go->transform()->position(), {0, 0, 5}));
    EXPECT_TRUE(Near(r.go->transform()->forward(), Vector3::forward()));
    w.Frames(25);
    EXPECT_EQ(r.reached, (std::vector<int>{0, 1}));
    // This makes 99 frames, 19.8 of the 20 m; the next Tick covers the last 0.2 m and raises the
    // end event.
    w.Frames(49);
    EXPECT_EQ(r.ends, 0);
    EXPECT_TRUE(r.mover->isMoving());
    w.Tick();
    EXPECT_EQ(r.ends, 1);
    EXPECT_EQ(r.reached, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(r.mover->isMoving());
    EXPECT_TRUE(Near(r.go->transform()->position(), {10, 0, 10}));
    // After stopping, the object still faces along the last leg, which runs in +X.
    EXPECT_TRUE(Near(r.go->transform()->forward(), Vector3::right(), 1e-2f));
    EXPECT_FLOAT_EQ(r.mover->distanceTravelled(), 20.f);
    w.Frames(20);
    EXPECT_EQ(r.ends, 1) << "the end is announced once";
}

TEST(MotionSplinePathMover, LoopsRoundOrTurnsBackAtTheEnds) {
    struct Case {
        const char* name;
        PathLoop loop;
        bool closed;
        std::vector<int> reached;  // after 4.5 s at 10 m/s: 45 m
        Vector3 at;
    } cases[] = {
        // Open loop, 20 m a lap: 0 1 2, jump back to 0, 1 2, back to 0, then 5 m on.
        {"open loop", PathLoop::Loop, false, {0, 1, 2, 0, 1, 2, 0}, {0, 0, 5}},
        // Closed, 10 + 10 + 14.14 m a lap: 0 1 2 0 1, then 0.86 m past waypoint 1.
        {"closed loop", PathLoop::Loop, true, {0, 1, 2, 0, 1}, {45.f - 30.f - 10.f * std::sqrt(2.f), 0, 10}},
        // There and back is 40 m: 0 1 2 1 0, then 5 m out again.
        {"ping-pong", PathLoop::PingPong, false, {0, 1, 2, 1, 0}, {0, 0, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        MoverRig r({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 10.f);
        r.path->closed = c.closed;
        r.mover->loop = c.loop;
        r.mover->StartMove();
        // Distance beyond the end of a lap must carry over into the next one. The closed lap of
        // 34.14 m ends partway through a 0.2 m step, on frame 171 at 34.2 m; dropping those 0.06 m
        // would miss the 0.01 m tolerance.
        w.Frames(225);
        EXPECT_EQ(r.reached, c.reached);
        EXPECT_TRUE(Near(r.go->transform()->position(), c.at, 1e-2f));
        // Wrapping round or turning back is not an end, so onEnd stays silent while the mover
        // loops.
        EXPECT_EQ(r.ends, 0);
        EXPECT_TRUE(r.mover->isMoving());
    }
}

TEST(MotionSplinePathMover, FollowsAnotherObjectsPathStartsOnStartAndStops) {
    TestWorld w;
    auto* course = GameObject::Create("Course");
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{0, 0, 4}, Vector3{0, 3, 4}})
        GameObject::Create("wp", course->transform())->transform()->SetPosition(p);
    auto* path = course->AddComponent<WaypointPath>();
    path->SetFromChildren();
    ASSERT_EQ(path->Count(), 3);
    // The legs are 4 m and 3 m long. An index past the end, such as 99 below, gives the last
    // waypoint.
    EXPECT_FLOAT_EQ(path->Length(), 7.f);
    EXPECT_TRUE(Near(path->GetWaypoint(99), {0, 3, 4}));

    auto* go = GameObject::Create("Rider");
    auto* mover = go->AddComponent<SplinePathMover>();
    mover->path = path;
    mover->speed = 5.f;
    mover->playOnStart = true;
    w.Frames(20);  // Start in frame 1 places it; 20 Updates move it 2 m
    EXPECT_TRUE(Near(go->transform()->position(), {0, 0, 2}));
    mover->StopMove();
    w.Frames(20);
    EXPECT_TRUE(Near(go->transform()->position(), {0, 0, 2}));

    // Editing the waypoints reshapes the path without any call.
    path->waypoints.push_back({0, 3, 10});
    // The new point is 6 m beyond the last one, so 7 becomes 13.
    EXPECT_FLOAT_EQ(path->Length(), 13.f);

    auto* lonely = GameObject::Create("NoPath")->AddComponent<SplinePathMover>();
    // With no path assigned and none on the object, StartMove leaves the mover idle.
    lonely->StartMove();
    EXPECT_FALSE(lonely->isMoving());
}

}  // namespace
