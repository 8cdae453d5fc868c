/*
 * Owns the list of running tweens and advances them once per frame. Update skips cancelled,
 * orphaned and brand-new entries and gives each of the others its scaled or unscaled frame time.
 * Step spends that time on the delay first, then on cycles, calling Begin once to capture the
 * starting pose and Apply to write the eased result. Finished entries are only flagged during the
 * pass and erased after it.
 */
#include "engine/motion/TweenRunner.h"

#include <algorithm>

#include "engine/time/Engine.h"
#include "engine/time/Time.h"

Ref<TweenRunner> TweenRunner::instance_;

namespace {
// Frame deltas are floats: fifty 0.02 s frames must finish a 1 s tween.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

// A runner already due for destruction counts as gone, so Instance replaces it rather than adding
// tweens to it.
TweenRunner* TweenRunner::Existing() {
    TweenRunner* r = instance_.get();
    return r && !r->IsDestroyRequested() ? r : nullptr;
}

TweenRunner* TweenRunner::Instance() {
    if (TweenRunner* r = Existing()) return r;
    if (!Engine::Instance()) return nullptr;
    GameObject* go = GameObject::Create("TweenRunner");
    Object::DontDestroyOnLoad(go);
    auto* runner = go->AddComponent<TweenRunner>();
    instance_ = runner;
    return runner;
}

std::shared_ptr<TweenState> TweenRunner::Add(TweenKind kind, GameObject* target, float duration) {
    auto s = std::make_shared<TweenState>();
    s->id = ++nextId_;
    s->kind = kind;
    s->target = target;
    // Remembered separately because a target that dies later reads as null too.
    s->hasTarget = target != nullptr;
    s->duration = std::max(0.f, duration);
    // A tween made during a frame starts on the next one, wherever in the frame it was
    // made, so its length never depends on update order.
    s->createdFrame = Time::frameCount();
    tweens_.push_back(s);
    return s;
}

void TweenRunner::Update() {
    const uint64_t frame = Time::frameCount();
    // Tweens added by callbacks sit past `n` and start next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // Holds its own reference, since a callback may add tweens and make the vector reallocate
        // during the step.
        std::shared_ptr<TweenState> s = tweens_[i];
        if (s->finished) continue;
        if (s->hasTarget && !s->target.get()) {
            s->finished = true;
            continue;
        }
        if (s->createdFrame >= frame) continue;
        Step(*s, s->ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
    // Erasing waits until the loop is over, so indices stay valid while callbacks run.
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return s->finished; });
}

void TweenRunner::Step(TweenState& s, float dt) {
    if (s.delay > 0.f) {
        s.delay -= dt;
        if (s.delay > kTimeSlack) return;
        // With 0.05 s of delay and 0.02 s frames, the third frame leaves -0.01, so 0.01 s goes
        // into the motion.
        dt = std::max(0.f, -s.delay);  // the rest of this frame already counts
        s.delay = 0.f;
    }
    if (!s.started) {
        // The start is read only now, after the delay, so a tween picks up where an earlier one
        // left the object.
        Begin(s);
        s.started = true;
    }
    s.elapsed += dt;
    // A long frame may finish several short cycles at once.
    while (s.elapsed + kTimeSlack >= s.duration) {
        // For an endless 0.2 s tween with 0.5 s elapsed, two cycles are counted and 0.1 s remains,
        // which puts it halfway through the third.
        ++s.cyclesDone;
        const bool last = s.cycles >= 0 && s.cyclesDone >= s.cycles;
        if (last) {
            // An even number of PingPong cycles finishes back at the start, so the final value is
            // progress 0.
            bool backwards = s.loopType == LoopType::PingPong && s.cyclesDone % 2 == 0;
            Apply(s, backwards ? 0.f : 1.f);
            // Set before the callbacks, so they already see this tween as ended.
            s.finished = true;
            for (auto& fn : s.onComplete)
                if (fn) fn();
            return;
        }
        // An endless tween of zero length would never leave this loop, as subtracting the duration
        // changes nothing; it counts one cycle per frame instead.
        if (s.duration <= 0.f) {
            s.elapsed = 0.f;
            break;
        }
        s.elapsed -= s.duration;
    }
    float t = s.duration > 0.f ? Mathf::Clamp01(s.elapsed / s.duration) : 1.f;
    // After an odd number of finished cycles the current one runs backwards.
    if (s.loopType == LoopType::PingPong && s.cyclesDone % 2 == 1) t = 1.f - t;
    Apply(s, t);
}

void TweenRunner::Begin(TweenState& s) {
    GameObject* go = s.target.get();
    if (!go) return;
    Transform* t = go->transform();
    switch (s.kind) {
        case TweenKind::Move: s.from = t->position(); break;
        case TweenKind::MoveLocal: s.from = t->localPosition(); break;
        case TweenKind::Path: {
            std::vector<Vector3> pts;
            pts.reserve(s.pathPoints.size() + 1);
            pts.push_back(t->position());
            pts.insert(pts.end(), s.pathPoints.begin(), s.pathPoints.end());
            // The curve is smooth and open, with the object's current position as its first point.
            s.path = Spline(std::move(pts), true);
            break;
        }
        case TweenKind::Rotate: s.rotationFrom = t->rotation(); break;
        case TweenKind::RotateLocal:
        case TweenKind::RotateAround: s.rotationFrom = t->localRotation(); break;
        case TweenKind::Scale: s.from = t->localScale(); break;
        case TweenKind::Value: break;
    }
}

void TweenRunner::Apply(TweenState& s, float progress) {
    // The result may leave 0..1 if the ease or curve overshoots; the unclamped lerps below carry
    // that through to the object.
    const float k = s.useCurve ? s.curve.Evaluate(progress) : Easing::Evaluate(s.ease, progress);
    // Handled before the target lookup, because a value tween may have no owner.
    if (s.kind == TweenKind::Value) {
        if (s.onValue) s.onValue(Mathf::LerpUnclamped(s.valueFrom, s.valueTo, k));
        return;
    }
    GameObject* go = s.target.get();
    if (!go) return;
    Transform* t = go->transform();
    switch (s.kind) {
        case TweenKind::Move: t->SetPosition(Vector3::LerpUnclamped(s.from, s.to, k)); break;
        case TweenKind::MoveLocal: t->SetLocalPosition(Vector3::LerpUnclamped(s.from, s.to, k)); break;
        case TweenKind::Path: {
            // Progress becomes metres, so spacing between points does not affect speed. The path
            // is open, so an overshoot stops at its ends.
            float d = k * s.path.length();
            t->SetPosition(s.path.PointAtDistance(d));
            Vector3 dir = s.path.TangentAtDistance(d);
            if (s.orientToPath && dir.sqrMagnitude() > 0.f) t->SetRotation(Quaternion::LookRotation(dir));
            break;
        }
        case TweenKind::Rotate: t->SetRotation(Quaternion::Slerp(s.rotationFrom, s.rotationTo, k)); break;
        case TweenKind::RotateLocal: t->SetLocalRotation(Quaternion::Slerp(s.rotationFrom, s.rotationTo, k)); break;
        case TweenKind::RotateAround:
            // Each frame turns from the starting rotation, so no error builds up: 720 degrees at k
            // = 0.5 is one full turn. Multiplying on the right makes the axis local.
            t->SetLocalRotation(s.rotationFrom * Quaternion::AngleAxis(s.degrees * k, s.to));
            break;
        case TweenKind::Scale: t->SetLocalScale(Vector3::LerpUnclamped(s.from, s.to, k)); break;
        case TweenKind::Value: break;
    }
}
