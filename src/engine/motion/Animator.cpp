/*
 * Plays one clip at a time and switches on parameters, exit times or direct calls. Update runs
 * Advance, which raises due events and clip ends, then tries the transitions, and samples the pose
 * if nothing switched. Every state change passes through Enter, which raises entries_; Advance and
 * Update compare that count to notice a switch made inside a handler. current_ is an index because
 * AddState can move the elements of states_, so pointers and references to a State may not outlive
 * an added one.
 */
#include "engine/motion/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace {
// Frame deltas are floats: fifty 0.02 s frames must end a 1 s clip.
constexpr float kTimeSlack = 1e-5f;
// Zero and negative lengths count as a millisecond, since callers divide by the result.
float Length(const AnimationClip& clip) { return std::max(clip.length, 1e-3f); }
}  // namespace

// --- Building -----------------------------------------------------------------------------

void Animator::AddState(std::string name, AnimationClip clip, float stateSpeed) {
    // Replacing a state keeps its place and does not enter it again; if it is playing, time_
    // carries on into the new clip.
    if (State* s = Find(name)) {
        s->clip = std::move(clip);
        s->speed = stateSpeed;
        return;
    }
    states_.push_back({std::move(name), std::move(clip), stateSpeed});
    // A disabled animator waits for OnEnable to enter the first state.
    if (current_ < 0 && isActiveAndEnabled()) Enter(&states_.front(), 0.f);
}

void Animator::AddTransition(AnimatorTransition transition) { transitions_.push_back(std::move(transition)); }

bool Animator::HasState(std::string_view name) const { return Find(name) != nullptr; }

Animator::State* Animator::Find(std::string_view name) {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const Animator::State* Animator::Find(std::string_view name) const {
    for (const auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

// --- Parameters ---------------------------------------------------------------------------

void Animator::SetValue(std::string_view name, float value, bool trigger) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) it = parameters_.emplace(std::string(name), Parameter{}).first;
    it->second.value = value;
    // The latest setter decides the kind, so SetBool on a trigger's name makes it a value that
    // transitions no longer clear.
    it->second.trigger = trigger;
}

float Animator::Value(std::string_view name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? 0.f : it->second.value;
}

void Animator::SetBool(std::string_view name, bool value) { SetValue(name, value ? 1.f : 0.f); }
void Animator::SetFloat(std::string_view name, float value) { SetValue(name, value); }
void Animator::SetInteger(std::string_view name, int value) { SetValue(name, static_cast<float>(value)); }
void Animator::SetTrigger(std::string_view name) { SetValue(name, 1.f, true); }
void Animator::ResetTrigger(std::string_view name) { SetValue(name, 0.f, true); }
bool Animator::GetBool(std::string_view name) const { return Value(name) != 0.f; }
float Animator::GetFloat(std::string_view name) const { return Value(name); }
int Animator::GetInteger(std::string_view name) const { return static_cast<int>(std::lround(Value(name))); }

// --- Playback -------------------------------------------------------------------------------

void Animator::OnEnable() {
    if (!states_.empty()) Enter(&states_.front(), 0.f);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    (void)layer;
    State* s = Find(stateName);
    if (!s) return;
    // The default argument is minus infinity, which stands for no time given.
    const bool given = std::isfinite(normalizedTime);
    if (!given && current_ >= 0 && &states_[static_cast<size_t>(current_)] == s) return;
    Enter(s, given ? normalizedTime : 0.f);
}

void Animator::Enter(State* state, float normalizedTime) {
    current_ = static_cast<int>(state - states_.data());
    // Counted even when the same state restarts, so a restart also cuts off events still due from
    // the old run.
    ++entries_;
    time_ = std::max(0.f, normalizedTime) * Length(state->clip);
    // An event at the very moment the state starts from still belongs to it.
    cursor_ = time_ - 2.f * kTimeSlack;
    onStateEnter.Invoke(state->name);
    Sample();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    (void)layer;
    AnimatorStateInfo info;
    if (current_ < 0) return info;
    const State& s = states_[static_cast<size_t>(current_)];
    info.name = s.name;
    info.length = Length(s.clip);
    info.loop = s.clip.loop;
    info.normalizedTime = time_ / info.length;
    // A clip that just reached its end reads exactly 1, not 0.99999.
    if (std::fabs(info.normalizedTime - std::round(info.normalizedTime)) < kTimeSlack)
        info.normalizedTime = std::round(info.normalizedTime);
    return info;
}

bool Animator::Holds(const AnimatorTransition& t) const {
    // Normalised time keeps counting over loops, so an exit time of 0.9, once passed, stays met in
    // later cycles.
    if (t.hasExitTime && GetCurrentAnimatorStateInfo().normalizedTime + kTimeSlack < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        // An unset parameter reads as 0, so IfNot holds for it.
        float v = Value(c.parameter);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v != 0.f; break;
            case AnimatorConditionMode::IfNot: ok = v == 0.f; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = std::fabs(v - c.threshold) < 1e-6f; break;
            case AnimatorConditionMode::NotEqual: ok = std::fabs(v - c.threshold) >= 1e-6f; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Fire(const AnimatorTransition& t) {
    // A trigger is a one-shot: the transition that used it clears it.
    for (const auto& c : t.conditions)
        if (auto it = parameters_.find(c.parameter); it != parameters_.end() && it->second.trigger)
            it->second.value = 0.f;
    // Entering comes after the clearing, so a trigger set again by an onStateEnter handler
    // survives.
    if (State* s = Find(t.to)) Enter(s, 0.f);
}

void Animator::Advance(float dt) {
    const State& s = states_[static_cast<size_t>(current_)];
    const float length = Length(s.clip);
    time_ += dt * speed * s.speed;
    // Everything due in (cursor, now], in time order: clip events and cycle ends, across
    // loop wraps; a long frame may hold several.
    const float from = cursor_, to = time_ + kTimeSlack;
    // With a negative speed the cursor stays put, so running forward again does not raise the same
    // events twice.
    if (to <= from) return;
    cursor_ = to;
    struct Due {
        float at;
        std::function<void()> event;  // empty: the end of a cycle (copied: handlers may add states)
    };
    // Collected before any handler runs, because a handler that adds states can move s. With a
    // looping 1 s clip, a step from 0.9 to 1.2 covers cycles 0 and 1: the end at 1.0 comes first,
    // then an event at 0.1 falls due at 1.1.
    std::vector<Due> due;
    // A clip that does not loop has cycle 0 alone, so its end is raised once per entry.
    const int lastCycle = s.clip.loop ? static_cast<int>(std::floor(to / length)) : 0;
    for (int cycle = std::max(0, static_cast<int>(std::floor(from / length))); cycle <= lastCycle; ++cycle) {
        const float base = static_cast<float>(cycle) * length;
        for (const auto& e : s.clip.events)
            if (float at = base + e.time; at > from && at <= to && e.fn) due.push_back({at, e.fn});
        if (float end = base + length; end > from && end <= to) due.push_back({end, {}});
    }
    // Stable, so an event on the clip's last moment still precedes the end of its cycle.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    const uint64_t entry = entries_;
    const std::string name = s.name;
    for (const auto& d : due) {
        if (d.event)
            d.event();
        else
            onAnimationEnd.Invoke(name);
        if (entries_ != entry) return;  // a handler switched state; the rest is not due
    }
}

void Animator::Sample() {
    if (current_ < 0) return;
    const State& s = states_[static_cast<size_t>(current_)];
    const float length = Length(s.clip);
    // At 2.5 s a looping 1 s clip shows 0.5, while one that does not loop holds its pose at 1.
    float t = s.clip.loop ? Mathf::Repeat(time_, length) : std::min(time_, length);
    // The very end of a loop shows its last pose rather than snapping back to the first.
    if (s.clip.loop && t < kTimeSlack && time_ > kTimeSlack) t = length;
    for (const auto& track : s.clip.tracks)
        track.Apply(track.path.empty() ? transform() : transform()->Find(track.path), t);
    if (s.clip.onSample) s.clip.onSample(t / length);
}

void Animator::Update() {
    if (current_ < 0) return;
    const float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    const uint64_t entry = entries_;
    Advance(dt);
    if (entries_ != entry) return;  // an end or event handler already moved on
    // Any-state transitions first, then the current state's own; at most one a frame.
    const std::string& name = states_[static_cast<size_t>(current_)].name;
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& t : transitions_) {
            // Within a pass the order of adding decides. A transition naming the same state as
            // source and target may restart it; an any-state one may not.
            bool applies = pass == 0 ? t.from.empty() && t.to != name : t.from == name;
            if (applies && Holds(t)) {
                Fire(t);
                return;
            }
        }
    // Reached only when no state was entered during this update; Enter samples for itself.
    Sample();
}
