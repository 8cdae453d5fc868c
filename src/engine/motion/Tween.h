#pragma once
// A small tweening library: move, rotate, scale or drive a value over time.
//
//   Tween::Move(door, {0, 3, 0}, 0.5f).SetEase(Ease::OutQuad).SetDelay(1.f).OnComplete([] { ... });
//
// Tweens run on scaled game time (frozen while the time scale is 0) unless told
// to ignore it. A tween starts from wherever its object is when its delay ends, so
// tweens queued one after another chain naturally. It advances from the frame
// after it was made, and stops on its own when its object is destroyed.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/motion/AnimationCurve.h"
#include "engine/motion/Easing.h"

class GameObject;
struct TweenState;

enum class LoopType {
    Restart,   // each cycle starts again from the start value
    PingPong,  // every other cycle runs backwards
};

// Refers to a started tween; every call is harmless once the tween has ended.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

    // --- Shape ------------------------------------------------------------------------
    TweenHandle& SetEase(Ease ease);
    // A curve over 0..1 instead of a named ease (for authored motion).
    TweenHandle& SetEase(AnimationCurve curve);
    // Seconds to wait before starting (on the tween's own clock).
    TweenHandle& SetDelay(float seconds);
    // Runs on real time: keeps going while the game is paused or slowed.
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    // Total cycles to run (-1: forever); a cycle that ends calls no completion.
    TweenHandle& SetLoops(int cycles, LoopType type = LoopType::Restart);
    // For path tweens: keep the object facing its direction of travel.
    TweenHandle& SetOrientToPath(bool orient = true);

    // --- Events ---------------------------------------------------------------------------
    // Called once, after the final value has been applied.
    TweenHandle& OnComplete(std::function<void()> fn);

    // --- Control ---------------------------------------------------------------------------
    // Stops where it is; no completion call.
    void Cancel();
    // True until it completes, is cancelled or loses its object.
    bool IsActive() const;
    uint64_t id() const;

private:
    std::weak_ptr<TweenState> state_;
};

class Tween {
public:
    // --- Transforms (world space unless named Local) -----------------------------------------
    static TweenHandle Move(GameObject* go, const Vector3& to, float time);
    static TweenHandle MoveLocal(GameObject* go, const Vector3& to, float time);
    // Along a curve from the object's position through `points`, at an even speed.
    static TweenHandle MovePath(GameObject* go, std::vector<Vector3> points, float time);
    // To a world orientation given as Euler angles, the short way round.
    static TweenHandle Rotate(GameObject* go, const Vector3& eulerTo, float time);
    static TweenHandle RotateLocal(GameObject* go, const Vector3& eulerTo, float time);
    // Spins `degrees` about a local axis (more than 360 means several turns).
    static TweenHandle RotateAround(GameObject* go, const Vector3& axis, float degrees, float time);
    static TweenHandle Scale(GameObject* go, const Vector3& to, float time);

    // --- Values ---------------------------------------------------------------------------------
    // Calls `onUpdate` with a value going from `from` to `to`. With an `owner`, the tween
    // ends when the owner is destroyed, so it never calls into a dead object.
    static TweenHandle Value(GameObject* owner, float from, float to, float time,
                             std::function<void(float)> onUpdate);

    // --- Bulk control -----------------------------------------------------------------------------
    // Cancels every tween of `go` (or owned by it); returns how many were running.
    static int Cancel(GameObject* go);
    static void CancelAll();
    static bool IsTweening(GameObject* go);
    // Running tweens, all objects together.
    static int Count();
};
