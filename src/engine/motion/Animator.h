#pragma once
// A small state machine of animation clips driven by parameters, as characters and
// props need: named states, transitions on bools, floats, ints and triggers (or at
// the end of a clip), Play to jump to a state, and events when a clip ends.
//
// Each frame (Update) the current state's time advances, one transition may fire,
// and the clip is sampled. Re-enabling the component starts again from the first
// state, so an animation switched on by a trigger plays from its beginning each
// time; parameters keep their values.
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/motion/AnimationClip.h"
#include "engine/scene/Component.h"

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.f;  // for Greater, Less, Equals, NotEqual
};

struct AnimatorTransition {
    // Source state; empty means from any state (never into the state already playing).
    std::string from;
    std::string to;
    // All must hold. Triggers named here are used up when the transition fires.
    std::vector<AnimatorCondition> conditions;
    // Also wait until the source state's normalised time reaches `exitTime`.
    bool hasExitTime = false;
    float exitTime = 1.f;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
    std::string name;
    // Cycles played: 0 at the start, 1 at the end of the first; keeps growing past 1
    // on a clip that does not loop.
    float normalizedTime = 0.f;
    float length = 0.f;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
public:
    // --- Building (scene builders, prefabs) -----------------------------------------------
    // Adds a state playing `clip`; the first state added is where the animator starts.
    void AddState(std::string name, AnimationClip clip, float speed = 1.f);
    void AddTransition(AnimatorTransition transition);
    bool HasState(std::string_view name) const;

    // --- Parameters -----------------------------------------------------------------------------
    // Setting a parameter never named before creates it; reading one gives 0 / false.
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    // Stays set until a transition uses it (or ResetTrigger).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    // --- Playback -----------------------------------------------------------------------------------
    // Switches to `state` at once. With a normalised time, starts there (0 restarts the
    // state); without one, a state already playing carries on and another starts at 0.
    // The layer is accepted for familiarity; there is one layer.
    void Play(std::string_view state, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // Multiplies every state's speed.
    float speed = 1.f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // --- Events ----------------------------------------------------------------------------------------
    // A state's clip reached its end (each cycle, for a looping clip): the state's name.
    Event<std::string> onAnimationEnd;
    // A state was entered (by a transition or Play).
    Event<std::string> onStateEnter;

    void OnEnable() override;
    void Update() override;

private:
    struct State {
        std::string name;
        AnimationClip clip;
        float speed = 1.f;
    };
    struct Parameter {
        float value = 0.f;  // bools and triggers as 0/1, ints as whole numbers
        bool trigger = false;
    };
    State* Find(std::string_view name);
    const State* Find(std::string_view name) const;
    void Enter(State* state, float normalizedTime);
    bool Holds(const AnimatorTransition& t) const;
    void Fire(const AnimatorTransition& t);
    void Advance(float dt);
    void Sample();
    void SetValue(std::string_view name, float value, bool trigger = false);
    float Value(std::string_view name) const;

    std::vector<State> states_;
    std::vector<AnimatorTransition> transitions_;
    std::map<std::string, Parameter, std::less<>> parameters_;
    int current_ = -1;
    uint64_t entries_ = 0;  // counts state entries, so a handler's switch is noticed
    float time_ = 0.f;      // seconds in the current state, past the end for a finished clip
    float cursor_ = 0.f;    // events and ends up to this time have been raised
};
