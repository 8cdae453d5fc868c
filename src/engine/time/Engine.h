#pragma once
// The engine: owns the scene's objects, the clocks, the sequence scheduler and
// the scene registry, and runs one frame in Tick. One Engine is current at a
// time (the game binary makes one; each test makes its own).
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Task.h"
#include "engine/time/Time.h"

// A subsystem the frame calls at its fixed places (input, physics, UI, audio,
// rendering). Systems are called in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Start of a frame, before any game code: poll input, route UI events.
    virtual void BeginFrame() {}
    // One fixed step: simulate `dt` seconds and deliver contact events.
    virtual void FixedStep(float dt) { (void)dt; }
    // After LateUpdate: draw the current state (never change it).
    virtual void Render() {}
    // Last thing of a frame, after destruction was flushed.
    virtual void EndFrame() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine; nullptr when none exists.
    static Engine* Instance() { return instance_; }

    // --- The frame ---------------------------------------------------------------
    // Runs one frame of `realDt` real seconds (see Engine.cpp for the order).
    void Tick(double realDt);
    // Runs `frames` frames of `dt` each.
    void Run(int frames, double dt);

    // Destroys every object now, with its moments (OnDisable, OnDestroy), keeping
    // the systems: shutdown does this first, while what components talk to lives.
    void DestroyAllObjects();

    // --- Systems -------------------------------------------------------------------
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    // Work posted from other threads, run on the main thread at the start of a frame.
    void Dispatch(std::function<void()> fn);

    // --- Builds ----------------------------------------------------------------------
    // While a build is open, components added wake only when the outermost build closes.
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    // --- Quitting ---------------------------------------------------------------------
    void RequestQuit(int exitCode = 0);
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    TimeState& time() { return time_; }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

private:
    friend class Object;
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend void detail::SetWait(Task::Handle, WaitKind, double, std::function<bool()>);

    struct DelayedCall {
        uint64_t id;
        Ref<Component> owner;
        bool hasOwner;
        std::function<void()> fn;
        double due;
        float repeat;  // <= 0: once
        bool cancelled = false;
    };
    struct RunningCoroutine {
        std::unique_ptr<CoroutineState> state;
        ~RunningCoroutine() {
            if (state && state->root) state->root.destroy();
        }
    };
    struct SceneEntry {
        std::string name;
        std::function<void()> builder;
    };

    // Frame phases (in Tick's order).
    void RunDispatched();
    void RunPendingStarts();
    void RunFixedStep();
    void RunUpdateList(int list);
    void ResumeCoroutines(bool fixedPhase, bool endOfFramePhase);
    void RunDelayedCalls();
    void FlushDestroyed();
    void ApplyPendingSceneLoad();

    // Object lifetime.
    GameObject* CreateGameObject(std::string name, Transform* parent);
    void AttachComponent(GameObject* go, std::unique_ptr<Component> c);
    void RefreshComponent(Component* c, bool objectDeactivated);
    void PropagateActive(GameObject* go);
    void RequestDestroy(Object* obj);
    void DestroyNow(Object* obj);
    void DestroyTree(GameObject* go);
    void DestroyComponentNow(Component* c, bool removeFromOwner);
    void Register(Component* c);
    void Unregister(Component* c);
    void CompactLists();

    // Sequences.
    Coroutine StartCoroutine(Component* owner, Task task);
    void StopCoroutine(uint64_t id);
    void StopCoroutinesOf(const Component* owner);
    void Resume(RunningCoroutine* rc);
    void SweepCoroutines();
    void SweepDeadObjects();
    uint64_t AddDelayedCall(Component* owner, std::function<void()> fn, float delay, float repeat);
    void CancelDelayedCalls(const Component* owner);
    bool HasDelayedCalls(const Component* owner) const;

    // Scenes.
    void LoadSceneNow(int buildIndex);

    static Engine* instance_;

    TimeState time_;
    double fixedAccumulator_ = 0.0;
    uint64_t fixedSteps_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<EngineSystem*> systems_;
    std::vector<Component*> lists_[3];  // Update, FixedUpdate, LateUpdate
    bool listsDirty_ = false;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> pendingAwake_;
    int buildDepth_ = 0;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<std::unique_ptr<RunningCoroutine>> coroutines_;
    uint64_t nextCoroutineId_ = 0;
    CoroutineState* runningState_ = nullptr;
    std::vector<DelayedCall> delayed_;
    uint64_t nextDelayedId_ = 0;

    std::mutex dispatchMutex_;
    std::vector<std::function<void()>> dispatched_;

    std::map<int, SceneEntry> scenes_;
    Scene activeScene_;
    int pendingScene_ = -1;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    int pendingAsyncScene_ = -1;
    Event<Scene> sceneLoaded_;

    bool quitRequested_ = false;
    int exitCode_ = 0;
};

// A build scope: components added inside wake when the outermost scope ends.
class BuildScope {
public:
    BuildScope() { Engine::Instance()->BeginBuild(); }
    ~BuildScope() { Engine::Instance()->EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};
