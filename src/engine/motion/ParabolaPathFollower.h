#pragma once
// Carries an object along a jump arc in a set time. The arc is drawn by marker
// objects under `ParabolaRoot`, taken in threes: start, peak, end (the end of one
// arc starts the next; a lone last marker adds a straight leg). Along each arc the
// object moves at an even ground speed while its height follows a parabola, as a
// thrown body would. Timing is what jump sequences hang on, so the follower tells
// how far it is and how long is left, and raises onStart and onComplete.
//
// When the carried object has a Rigidbody, its spin is frozen during the flight
// (its constraints are given back at the landing) and its velocity follows the
// arc, so it lands with the arc's momentum instead of dropping dead.
//
// Game code that needs more (effects before the landing, rules for particular
// arcs) derives from it and overrides the hooks, or reads timeRemaining().
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/motion/AnimationCurve.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

class Rigidbody;

class ParabolaPathFollower : public Component {
public:
    // --- Settings (scene data) -------------------------------------------------------------
    // The object carried along the arc.
    Ref<GameObject> Player;
    // Parent of the arc's marker objects, in order.
    Ref<Transform> ParabolaRoot;
    // Metres per second along the arc; sets the total time unless `duration` does.
    float Speed = 10.f;
    // When above 0: the arc's total time in seconds, whatever its length.
    float duration = 0.f;
    // Remaps the elapsed fraction (0..1 to 0..1): slow at the top, quick at the end, ...
    AnimationCurve speedCurve = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    // Builds the arc and starts by itself before the first frame.
    bool Autostart = false;
    // On landing, divide the carried body's velocity by `velocityReducer` (calmer landings).
    bool reduceVelocity = false;
    float velocityReducer = 2.f;

    // --- State ----------------------------------------------------------------------------------
    // Seconds since the arc started; the largest float once it is over.
    float animationTime = 0.f;
    // True while the arc runs.
    bool Animation = false;
    // True in the frame the carried object passes from one arc to the next.
    bool nextParbola = false;

    // --- Events ---------------------------------------------------------------------------------
    Event<> onStart;
    Event<> onComplete;

    // --- Control ---------------------------------------------------------------------------------
    // Rebuilds the arc from the markers, puts Player at its first point and starts.
    virtual void FollowParabola();
    // Halts where it is (no onComplete).
    void Stop();

    // --- Timing -------------------------------------------------------------------------------------
    // Seconds the whole arc takes (0 before an arc was built).
    float totalTime() const { return totalTime_; }
    // Seconds left until the landing (0 when not running).
    float timeRemaining() const;
    // Elapsed fraction 0..1 (1 once over).
    float progress() const;
    // Which arc (0-based) the object is on.
    int segmentIndex() const { return segment_; }

    // --- Geometry ---------------------------------------------------------------------------------
    // Rebuilds the arc from the markers (FollowParabola does this itself).
    void BuildArc();
    // Point of the arc `seconds` after the start (clamped to the arc).
    Vector3 PointAtTime(float seconds) const;
    const std::vector<Vector3>& markers() const { return markers_; }

    void Start() override;
    void Update() override;

protected:
    // Whether time runs on the arc this frame (a failed run freezes the flight).
    virtual bool CanAdvance() const { return true; }
    // After each frame's placement.
    virtual void OnArcFrame() {}
    // At the landing, before onComplete.
    virtual void OnArcComplete() {}
    // Gives the carried body back its own rotation constraints (also done at the landing).
    void UnfreezeRotation();

private:
    struct Segment {
        Vector3 a, peak, b;
        float peakU = 0.5f;  // where along the ground the peak lies, 0..1
        bool straight = false;
        float length = 0.f;
        float startTime = 0.f;
        float time = 0.f;
    };
    static Vector3 SegmentPoint(const Segment& s, float u);
    int SegmentAt(float seconds) const;
    void Place();
    void Finish();
    void FreezeBody();

    Ref<Rigidbody> body_;
    RigidbodyConstraints savedConstraints_ = RigidbodyConstraints::None;
    bool frozen_ = false;
    Vector3 lastPoint_;

    std::vector<Vector3> markers_;
    std::vector<Segment> segments_;
    float totalTime_ = 0.f;
    int segment_ = 0;
};
