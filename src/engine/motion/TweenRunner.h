#pragma once
// The hidden object that advances every tween once per frame, in Update. It is
// made on the first tween and survives scene loads; tweens whose object dies
// with a scene end on their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/motion/AnimationCurve.h"
#include "engine/motion/Easing.h"
#include "engine/motion/Spline.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

enum class TweenKind { Move, MoveLocal, Path, Rotate, RotateLocal, RotateAround, Scale, Value };

// One running tween; handles hold it weakly.
struct TweenState {
    uint64_t id = 0;
    TweenKind kind = TweenKind::Move;
    Ref<GameObject> target;
    bool hasTarget = false;
    // Ends of the motion: positions or scales; for RotateAround `to` is the axis.
    Vector3 from, to;
    Quaternion rotationFrom, rotationTo;
    float degrees = 0.f;
    float valueFrom = 0.f, valueTo = 0.f;
    std::function<void(float)> onValue;
    std::vector<Vector3> pathPoints;
    Spline path;
    bool orientToPath = false;

    float duration = 0.f;
    float delay = 0.f;  // left to wait
    float elapsed = 0.f;
    Ease ease = Ease::Linear;
    bool useCurve = false;
    AnimationCurve curve;
    bool ignoreTimeScale = false;
    int cycles = 1;
    int cyclesDone = 0;
    LoopType loopType = LoopType::Restart;
    std::vector<std::function<void()>> onComplete;

    uint64_t createdFrame = 0;
    bool started = false;
    bool finished = false;
};

class TweenRunner : public Component {
public:
    // The runner of the current engine, made on first use; nullptr without an engine.
    static TweenRunner* Instance();
    // The runner if one exists; never makes one (for queries and cancels).
    static TweenRunner* Existing();

    // --- Tweens ---------------------------------------------------------------------------
    std::shared_ptr<TweenState> Add(TweenKind kind, GameObject* target, float duration);
    const std::vector<std::shared_ptr<TweenState>>& tweens() const { return tweens_; }

    void Update() override;

private:
    void Step(TweenState& s, float dt);
    static void Begin(TweenState& s);
    static void Apply(TweenState& s, float progress);

    std::vector<std::shared_ptr<TweenState>> tweens_;
    uint64_t nextId_ = 0;
    static Ref<TweenRunner> instance_;
};
