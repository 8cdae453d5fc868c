#include "engine/motion/ParabolaPathFollower.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace {
// Frame deltas are floats: fifty 0.02 s frames must finish a 1 s arc.
constexpr float kTimeSlack = 1e-5f;
// Samples per arc for its length.
constexpr int kLengthSamples = 32;
Vector3 Flat(const Vector3& v) { return {v.x, 0.f, v.z}; }
}  // namespace

void ParabolaPathFollower::Start() {
    if (Autostart) FollowParabola();
}

void ParabolaPathFollower::BuildArc() {
    markers_.clear();
    segments_.clear();
    totalTime_ = 0.f;
    if (Transform* root = ParabolaRoot.get())
        for (Transform* child : root->children()) markers_.push_back(child->position());
    const size_t n = markers_.size();
    if (n < 2) return;

    for (size_t i = 0; i + 1 < n;) {
        Segment s;
        s.a = markers_[i];
        if (i + 2 < n) {
            s.peak = markers_[i + 1];
            s.b = markers_[i + 2];
            // The peak's ground position along the start-to-end line places it in time;
            // a peak outside the span (or a drop straight down) is taken as midway.
            Vector3 span = Flat(s.b - s.a);
            float spanSq = span.sqrMagnitude();
            s.peakU = spanSq > 1e-6f ? Vector3::Dot(Flat(s.peak - s.a), span) / spanSq : 0.5f;
            if (s.peakU < 0.05f || s.peakU > 0.95f) s.peakU = 0.5f;
            i += 2;
        } else {
            s.b = markers_[i + 1];
            s.straight = true;
            i += 1;
        }
        Vector3 last = s.a;
        for (int k = 1; k <= kLengthSamples; ++k) {
            Vector3 p = SegmentPoint(s, static_cast<float>(k) / kLengthSamples);
            s.length += Vector3::Distance(last, p);
            last = p;
        }
        segments_.push_back(s);
    }

    float totalLength = 0.f;
    for (const auto& s : segments_) totalLength += s.length;
    totalTime_ = duration > 0.f ? duration : (Speed > 0.f ? totalLength / Speed : 0.f);
    // Each arc gets its share of the time by length, so the pace is even across arcs.
    float t = 0.f;
    for (auto& s : segments_) {
        s.startTime = t;
        s.time = totalLength > 0.f ? totalTime_ * s.length / totalLength : totalTime_ / segments_.size();
        t += s.time;
    }
}

Vector3 ParabolaPathFollower::SegmentPoint(const Segment& s, float u) {
    if (s.straight) return Vector3::LerpUnclamped(s.a, s.b, u);
    // The quadratic through (0, a), (peakU, peak), (1, b): even along the ground, a
    // parabola in height, exactly through all three markers.
    const float p = s.peakU;
    float la = (u - p) * (u - 1.f) / p;
    float lp = u * (u - 1.f) / (p * (p - 1.f));
    float lb = u * (u - p) / (1.f - p);
    return s.a * la + s.peak * lp + s.b * lb;
}

int ParabolaPathFollower::SegmentAt(float seconds) const {
    int i = 0;
    while (i + 1 < static_cast<int>(segments_.size()) &&
           seconds + kTimeSlack >= segments_[static_cast<size_t>(i + 1)].startTime)
        ++i;
    return i;
}

Vector3 ParabolaPathFollower::PointAtTime(float seconds) const {
    if (segments_.empty()) return markers_.empty() ? Vector3{} : markers_.front();
    seconds = Mathf::Clamp(seconds, 0.f, totalTime_);
    const Segment& s = segments_[static_cast<size_t>(SegmentAt(seconds))];
    float u = s.time > 0.f ? (seconds - s.startTime) / s.time : 1.f;
    return SegmentPoint(s, Mathf::Clamp01(u));
}

float ParabolaPathFollower::timeRemaining() const {
    if (!Animation) return 0.f;
    return std::max(0.f, totalTime_ - animationTime);
}

float ParabolaPathFollower::progress() const {
    if (totalTime_ <= 0.f) return Animation ? 0.f : 1.f;
    return Mathf::Clamp01(animationTime / totalTime_);
}

void ParabolaPathFollower::FollowParabola() {
    BuildArc();
    if (segments_.empty()) {
        Log::Warning("ParabolaPathFollower on '" + gameObject()->name() + "' needs at least two markers under its root");
        return;
    }
    UnfreezeRotation();  // a restart gives back what the last flight froze
    animationTime = 0.f;
    segment_ = 0;
    nextParbola = false;
    Animation = true;
    lastPoint_ = markers_.front();
    body_.reset();
    if (GameObject* p = Player.get()) {
        p->transform()->SetPosition(markers_.front());
        body_ = p->GetComponent<Rigidbody>();
        FreezeBody();
    }
    onStart.Invoke();
}

void ParabolaPathFollower::Stop() {
    Animation = false;
    UnfreezeRotation();
}

void ParabolaPathFollower::FreezeBody() {
    Rigidbody* rb = body_.get();
    if (!rb || rb->freezeRotation()) return;
    if (!frozen_) savedConstraints_ = rb->constraints();
    frozen_ = true;
    rb->SetFreezeRotation(true);
    rb->SetAngularVelocity(Vector3::zero());
}

void ParabolaPathFollower::UnfreezeRotation() {
    if (!frozen_) return;
    frozen_ = false;
    if (Rigidbody* rb = body_.get()) rb->SetConstraints(savedConstraints_);
}

void ParabolaPathFollower::Place() {
    GameObject* p = Player.get();
    float t = std::min(animationTime, totalTime_);
    // The speed curve bends time, not the path: the object stays on the arc.
    float bent = totalTime_ > 0.f ? speedCurve.Evaluate(t / totalTime_) * totalTime_ : 0.f;
    int seg = SegmentAt(bent);
    nextParbola = seg != segment_;
    segment_ = seg;
    const Vector3 point = PointAtTime(bent);
    if (p) p->transform()->SetPosition(point);
    if (Rigidbody* rb = body_.get()) {
        FreezeBody();
        // The body travels with the arc between placements and keeps its pace at the end.
        if (float dt = Time::deltaTime(); dt > 0.f) rb->SetVelocity((point - lastPoint_) / dt);
    }
    lastPoint_ = point;
}

void ParabolaPathFollower::Update() {
    if (!Animation) return;
    if (CanAdvance()) animationTime += Time::deltaTime();
    Place();
    OnArcFrame();
    if (Animation && animationTime + kTimeSlack >= totalTime_) Finish();
}

void ParabolaPathFollower::Finish() {
    Animation = false;
    animationTime = std::numeric_limits<float>::max();
    UnfreezeRotation();
    if (Rigidbody* rb = body_.get(); rb && reduceVelocity && velocityReducer != 0.f)
        rb->SetVelocity(rb->velocity() / velocityReducer);
    OnArcComplete();
    onComplete.Invoke();
}
