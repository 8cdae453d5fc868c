/*
 * Creates tweens and gives callers control of them. Each starter asks the TweenRunner for a new
 * state, fills in what its kind needs and returns a handle that holds the state weakly. Handle
 * setters and bulk calls only edit fields of that shared state; the runner reads them when it next
 * updates, and it alone moves objects and drops finished tweens.
 */
#include "engine/motion/Tween.h"

#include "engine/motion/TweenRunner.h"

// --- Handle -------------------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(Ease ease) {
    // Once the state is gone the lock fails and the call does nothing, yet chaining still works.
    if (auto s = state_.lock()) {
        s->ease = ease;
        s->useCurve = false;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(AnimationCurve curve) {
    if (auto s = state_.lock()) {
        s->curve = std::move(curve);
        s->useCurve = true;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Ignored after the tween has begun, since the runner has already used up the wait.
    if (auto s = state_.lock(); s && !s->started) s->delay = std::max(0.f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (auto s = state_.lock()) s->ignoreTimeScale = ignore;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int cycles, LoopType type) {
    if (auto s = state_.lock()) {
        // Zero is taken as one cycle. A negative count passes through and never meets the runner's
        // test for the last cycle.
        s->cycles = cycles == 0 ? 1 : cycles;
        s->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetOrientToPath(bool orient) {
    if (auto s = state_.lock()) s->orientToPath = orient;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto s = state_.lock()) s->onComplete.push_back(std::move(fn));
    return *this;
}

void TweenHandle::Cancel() {
    // Only marks the state; the runner skips it from then on and removes it at the end of an
    // update.
    if (auto s = state_.lock()) s->finished = true;
}

bool TweenHandle::IsActive() const {
    auto s = state_.lock();
    // hasTarget separates a value tween made without an owner, which stays active, from one whose
    // object has been destroyed.
    return s && !s->finished && (!s->hasTarget || s->target.get());
}

uint64_t TweenHandle::id() const {
    auto s = state_.lock();
    // Ids handed out by the runner start at 1, so 0 means the tween is gone.
    return s ? s->id : 0;
}

// --- Starting ----------------------------------------------------------------------------

namespace {
std::shared_ptr<TweenState> Make(TweenKind kind, GameObject* go, float time) {
    TweenRunner* runner = TweenRunner::Instance();
    if (!runner) return nullptr;
    return runner->Add(kind, go, time);
}

// The state is already in the runner's list when `setup` fills it. That is fine because a tween is
// not stepped in the frame it was made. `setup` runs before this returns, so the starters' lambdas
// may capture their arguments by reference.
TweenHandle Start(TweenKind kind, GameObject* go, float time, const std::function<void(TweenState&)>& setup) {
    // A transform tween needs its object; without one there is nothing to move.
    if (!go && kind != TweenKind::Value) return {};
    auto s = Make(kind, go, time);
    if (!s) return {};
    setup(*s);
    return TweenHandle(s);
}
}  // namespace

TweenHandle Tween::Move(GameObject* go, const Vector3& to, float time) {
    return Start(TweenKind::Move, go, time, [&](TweenState& s) { s.to = to; });
}

TweenHandle Tween::MoveLocal(GameObject* go, const Vector3& to, float time) {
    return Start(TweenKind::MoveLocal, go, time, [&](TweenState& s) { s.to = to; });
}

TweenHandle Tween::MovePath(GameObject* go, std::vector<Vector3> points, float time) {
    // Only the points are stored here; the curve is built when the delay ends and the object's
    // starting position is known.
    return Start(TweenKind::Path, go, time, [&](TweenState& s) { s.pathPoints = std::move(points); });
}

TweenHandle Tween::Rotate(GameObject* go, const Vector3& eulerTo, float time) {
    return Start(TweenKind::Rotate, go, time, [&](TweenState& s) { s.rotationTo = Quaternion::Euler(eulerTo); });
}

TweenHandle Tween::RotateLocal(GameObject* go, const Vector3& eulerTo, float time) {
    return Start(TweenKind::RotateLocal, go, time, [&](TweenState& s) { s.rotationTo = Quaternion::Euler(eulerTo); });
}

TweenHandle Tween::RotateAround(GameObject* go, const Vector3& axis, float degrees, float time) {
    return Start(TweenKind::RotateAround, go, time, [&](TweenState& s) {
        // The angle stays a plain number beside the axis, because a single end rotation could not
        // tell 720 degrees from none.
        s.to = axis.normalized();
        s.degrees = degrees;
    });
}

TweenHandle Tween::Scale(GameObject* go, const Vector3& to, float time) {
    return Start(TweenKind::Scale, go, time, [&](TweenState& s) { s.to = to; });
}

TweenHandle Tween::Value(GameObject* owner, float from, float to, float time, std::function<void(float)> onUpdate) {
    // Both ends are given up front, so this kind reads nothing from an object when it begins.
    return Start(TweenKind::Value, owner, time, [&](TweenState& s) {
        s.valueFrom = from;
        s.valueTo = to;
        s.onValue = std::move(onUpdate);
    });
}

// --- Bulk control ---------------------------------------------------------------------------

int Tween::Cancel(GameObject* go) {
    TweenRunner* runner = TweenRunner::Existing();
    // A null object must stop here: tweens without an owner have an empty target, which would
    // otherwise match it.
    if (!runner || !go) return 0;
    int n = 0;
    for (auto& s : runner->tweens())
        if (!s->finished && s->target.get() == go) {
            s->finished = true;
            ++n;
        }
    return n;
}

void Tween::CancelAll() {
    if (TweenRunner* runner = TweenRunner::Existing())
        for (auto& s : runner->tweens()) s->finished = true;
}

bool Tween::IsTweening(GameObject* go) {
    TweenRunner* runner = TweenRunner::Existing();
    if (!runner || !go) return false;
    for (auto& s : runner->tweens())
        if (!s->finished && s->target.get() == go) return true;
    return false;
}

int Tween::Count() {
    TweenRunner* runner = TweenRunner::Existing();
    if (!runner) return 0;
    int n = 0;
    for (auto& s : runner->tweens())
        if (!s->finished && (!s->hasTarget || s->target.get())) ++n;
    return n;
}
