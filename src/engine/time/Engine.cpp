/*
 * Drives the game frame and owns the objects, running sequences, delayed calls and scene table
 * behind it. Tick advances the clocks and then runs a fixed order of passes, from starts and fixed
 * steps through updates, sequences and rendering to destruction and scene loads. RefreshComponent
 * decides when a component wakes, runs or stops, and the passes visit what it registered.
 * Callbacks may change almost any of this state, so loops work on snapshots, on a size taken
 * beforehand or on entries that are marked now and removed later.
 */
#include "engine/time/Engine.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"

Engine* Engine::instance_ = nullptr;

namespace {
// Frame deltas are floats; a wait of 0.1 s must end on the fifth 0.02 s frame,
// not the sixth, despite rounding.
constexpr double kClockSlack = 1e-5;
}  // namespace

Engine::Engine() {
    if (instance_) Log::Warning("A second Engine was created; it replaces the first as current");
    instance_ = this;
}

// Objects go first, while instance_ is still set, so their teardown callbacks can reach the
// current engine. The pointer is cleared only if it still names this engine; a newer one stays
// current.
Engine::~Engine() {
    DestroyAllObjects();
    coroutines_.clear();
    if (instance_ == this) instance_ = nullptr;
}

void Engine::DestroyAllObjects() {
    // Tear the scene down with its moments (OnDisable, OnDestroy), as a quit would.
    std::vector<Ref<GameObject>> roots;
    // Roots are gathered before anything is destroyed, because the callbacks in DestroyTree may
    // change the hierarchy.
    for (auto& go : objects_)
        if (!go->transform()->parent()) roots.emplace_back(go.get());
    for (auto& r : roots)
        if (GameObject* go = r.get(); go && !go->dead_) DestroyTree(go);
    SweepDeadObjects();
    SweepCoroutines();
}

// --- The frame ---------------------------------------------------------------------

void Engine::Tick(double realDt) {
    if (realDt < 0.0) realDt = 0.0;

    // 1. Clocks: real time always advances; scaled time by the capped delta × scale.
    ++time_.frameCount;
    time_.unscaledDeltaTime = static_cast<float>(realDt);
    time_.realTime += realDt;
    // The cap limits how much scaled time, and so how many fixed steps, one long frame can cause;
    // realTime still receives the full delta. With a cap of 0.1 and a scale of 0.5, a 1 s stall
    // adds 0.05 s of scaled time.
    double capped = std::min(realDt, static_cast<double>(time_.maximumDeltaTime));
    time_.deltaTime = static_cast<float>(capped * time_.timeScale);
    time_.scaledTime += time_.deltaTime;

    // 2. Work handed over by other threads, then input and UI events.
    RunDispatched();
    // Indexed so that a system added during the loop cannot invalidate it.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();

    // 3. Start for everything enabled since the last frame.
    RunPendingStarts();

    // 4. The fixed steps the accumulator owes (none while the time scale is 0).
    fixedAccumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    // The remainder carries over: with a step of 0.02, a balance of 0.05 runs two steps and leaves
    // 0.01. The slack can leave the balance slightly below zero, which the next frame absorbs. The
    // step must be positive or the loop would not end.
    while (fixedAccumulator_ + kClockSlack >= step) {
        fixedAccumulator_ -= step;
        RunFixedStep();
    }

    // 5. Update.
    RunPendingStarts();
    RunUpdateList(0);

    // 6. Timed sequences waiting on scaled time, real time, conditions or the next frame.
    ResumeCoroutines(false, false);

    // 7. Delayed calls (Invoke).
    RunDelayedCalls();

    // 8. LateUpdate (cameras follow what Update moved).
    RunUpdateList(2);

    // 9. Render: reads the state, never changes it.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();

    // 10. Sequences waiting for the end of the frame.
    ResumeCoroutines(false, true);

    // 11. Destruction last, so every pass of this frame saw the same objects and
    //     no callback ever runs on a freed object.
    FlushDestroyed();

    // 12. A requested scene load replaces the scene between frames.
    ApplyPendingSceneLoad();

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
}

// A quit request lets the current Tick finish and prevents the next one.
void Engine::Run(int frames, double dt) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Tick(dt);
}

void Engine::RunFixedStep() {
    time_.inFixedStep = true;
    time_.fixedTime += time_.fixedDeltaTime;
    RunUpdateList(1);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(time_.fixedDeltaTime);
    // Counted after physics and before sequences resume. A wait begun in FixedUpdate at count 7
    // sees 8 here and resumes after this same step; one begun during the resume pass stores 8 and
    // needs the next step.
    ++fixedSteps_;
    ResumeCoroutines(true, false);
    time_.inFixedStep = false;
}

// The queue is swapped out under the lock and run without it, so a function may call Dispatch
// itself without deadlock. What it adds runs in the next frame.
void Engine::RunDispatched() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(dispatchMutex_);
        work.swap(dispatched_);
    }
    for (auto& fn : work) fn();
}

// May be called from other threads; the function runs on the thread that calls Tick.
void Engine::Dispatch(std::function<void()> fn) {
    std::lock_guard lock(dispatchMutex_);
    dispatched_.push_back(std::move(fn));
}

// Keeps a plain pointer and ignores duplicates. The system must stay alive until RemoveSystem is
// called.
void Engine::AddSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::RequestQuit(int exitCode) {
    quitRequested_ = true;
    exitCode_ = exitCode;
}

// --- Moments -------------------------------------------------------------------------

void Engine::RunPendingStarts() {
    // One batch: components enabled by a Start begin on the next pass.
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& r : batch) {
        Component* c = r.get();
        if (!c) continue;
        // Cleared before the running_ test, so a component disabled in the meantime can be queued
        // again by RefreshComponent.
        c->startQueued_ = false;
        if (c->started_) continue;
        if (!c->running_) continue;  // queued again when it next becomes enabled
        c->started_ = true;
        c->Start();
    }
}

// Runs one hook list: 0 is Update, 1 FixedUpdate, 2 LateUpdate. Entries whose Start has not run
// yet are passed over, so no hook comes before Start.
void Engine::RunUpdateList(int which) {
    auto& list = lists_[which];
    const uint8_t bit = which == 0 ? Component::kUpdate : (which == 1 ? Component::kFixedUpdate : Component::kLateUpdate);
    // Entries added during the pass sit past `n` and run from the next pass.
    const size_t n = list.size();
    for (size_t k = 0; k < n; ++k) {
        Component* c = list[k];
        if (!c || !c->started_) continue;
        if (which == 0)
            c->Update();
        else if (which == 1)
            c->FixedUpdate();
        else
            c->LateUpdate();
        // A component that turns out not to use this hook gives up its slot. The slot is compared
        // again because the hook may have disabled the component, which already emptied it.
        if ((c->hooksUnused_ & bit) && list[k] == c) {
            list[k] = nullptr;
            c->slot_[which] = -1;
            listsDirty_ = true;
        }
    }
    // Compaction waits until the pass is over, since moving entries during it would shift the
    // index k.
    if (listsDirty_) CompactLists();
}

// Closes the gaps while keeping the order, and rewrites slot_ to match: [A, null, B] becomes [A,
// B] and B's slot goes from 2 to 1. Unregister depends on those indices being exact.
void Engine::CompactLists() {
    for (int i = 0; i < 3; ++i) {
        auto& list = lists_[i];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[r]->slot_[i] = static_cast<int>(w);
            list[w++] = list[r];
        }
        list.resize(w);
    }
    listsDirty_ = false;
}

// slot_[i] is the component's index in list i, or -1 when it is not listed. The check makes
// repeated calls harmless.
void Engine::Register(Component* c) {
    static constexpr uint8_t bits[3] = {Component::kUpdate, Component::kFixedUpdate, Component::kLateUpdate};
    for (int i = 0; i < 3; ++i) {
        if ((c->hooksUnused_ & bits[i]) || c->slot_[i] >= 0) continue;
        c->slot_[i] = static_cast<int>(lists_[i].size());
        lists_[i].push_back(c);
    }
}

// Empties the slot instead of erasing it, so a pass in progress keeps its positions and just skips
// the null.
void Engine::Unregister(Component* c) {
    for (int i = 0; i < 3; ++i) {
        if (c->slot_[i] < 0) continue;
        lists_[i][static_cast<size_t>(c->slot_[i])] = nullptr;
        c->slot_[i] = -1;
        listsDirty_ = true;
    }
}

// --- Objects ----------------------------------------------------------------------------

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
    auto go = std::make_unique<GameObject>(GameObject::PassKey{});
    GameObject* raw = go.get();
    raw->name_ = std::move(name);
    auto t = std::make_unique<Transform>();
    t->gameObject_ = raw;
    // The Transform is added directly, without AttachComponent: it counts as already awake and has
    // no hooks to run, so it never enters the update lists.
    t->hooksUnused_ = Component::kUpdate | Component::kFixedUpdate | Component::kLateUpdate;
    t->awoken_ = true;
    raw->transform_ = t.get();
    raw->components_.push_back(std::move(t));
    objects_.push_back(std::move(go));
    if (parent) {
        // A new child starts at its parent's origin, as a freshly made child would.
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        raw->transform_->MarkDirty();
        // Copied without PropagateActive, as no other component exists yet that would need a
        // callback.
        raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
    }
    return raw;
}

// The object takes ownership in every case. On a dying object the component is never woken, so it
// gets no OnDestroy either; during a build its waking waits for EndBuild.
void Engine::AttachComponent(GameObject* go, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = go;
    go->components_.push_back(std::move(c));
    if (go->dying_) return;
    if (buildDepth_ > 0) {
        raw->awakeQueued_ = true;
        pendingAwake_.emplace_back(raw);
        return;
    }
    RefreshComponent(raw, false);
}

// Builds nest; only the outermost EndBuild wakes the queued components.
void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
    if (buildDepth_ <= 0) return;
    if (--buildDepth_ > 0) return;
    // The whole tree exists now, fields and references set: wake it in creation order.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& r : pending)
        if (Component* c = r.get()) {
            // Cleared first, so that the component can be queued again if another build is open
            // when it is refreshed.
            c->awakeQueued_ = false;
            RefreshComponent(c, false);
        }
}

// Brings one component's moments in line with its object's state. Idempotent, so
// callbacks that flip states re-entrantly leave everything consistent.
void Engine::RefreshComponent(Component* c, bool objectDeactivated) {
    GameObject* go = c->gameObject_;
    bool active = go->activeInHierarchy_ && !go->dying_;
    // Awake depends only on the object being active, so a disabled component also wakes; enabled_
    // matters just for running.
    if (active && !c->awoken_) {
        if (buildDepth_ > 0) {
            if (!c->awakeQueued_) {
                c->awakeQueued_ = true;
                pendingAwake_.emplace_back(c);
            }
            return;
        }
        c->awoken_ = true;
        c->Awake();
        // Awake may have deactivated or destroyed the object, so the earlier answer cannot be
        // reused.
        active = go->activeInHierarchy_ && !go->dying_;
    }
    bool shouldRun = active && c->enabled_ && c->awoken_ && !c->IsDestroyRequested();
    if (shouldRun != c->running_) {
        // Set before the callbacks, so a nested call from OnEnable or OnDisable sees the new state
        // and does not repeat the change.
        c->running_ = shouldRun;
        if (shouldRun) {
            Register(c);
            // Start happens once in a component's life; enabling it again later brings OnEnable
            // but no second Start.
            if (!c->started_ && !c->startQueued_) {
                c->startQueued_ = true;
                pendingStarts_.emplace_back(c);
            }
            c->OnEnable();
        } else {
            Unregister(c);
            c->OnDisable();
        }
    }
    // Disabling just the component leaves its sequences running. The object's state is tested
    // again because OnDisable may have reactivated it.
    if (objectDeactivated && !go->activeInHierarchy_) StopCoroutinesOf(c);
}

// An object is active when its own flag and its parent's effective state both are. If the result
// has not changed, nothing below can have changed either, and the walk ends.
void Engine::PropagateActive(GameObject* go) {
    Transform* p = go->transform_->parent_;
    bool parentActive = !p || p->gameObject_->activeInHierarchy_;
    bool now = go->activeSelf_ && parentActive;
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    // Parent before children, components in the order they were added.
    std::vector<Ref<Component>> comps;
    comps.reserve(go->components_.size());
    // Callbacks may add or remove components and children, so both lists are copied as Refs and
    // each entry is checked again before use.
    for (auto& c : go->components_) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->gameObject_ == go) RefreshComponent(c, !now);
    std::vector<Ref<GameObject>> kids;
    for (Transform* t : go->transform_->children_) kids.emplace_back(t->gameObject_);
    for (auto& r : kids)
        if (GameObject* k = r.get()) PropagateActive(k);
}

// Only queues the object; FlushDestroyed does the work late in the frame. A repeated request is
// dropped, so an object is queued once.
void Engine::RequestDestroy(Object* obj) {
    if (obj->destroyRequested_) return;
    if (auto* t = dynamic_cast<Transform*>(obj)) {
        Log::Warning("A Transform cannot be destroyed alone; destroy '" + t->gameObject()->name() + "' instead");
        return;
    }
    obj->destroyRequested_ = true;
    pendingDestroy_.emplace_back(obj);
}

// Memory is released only after the queue is empty, so callbacks in the same flush can still touch
// objects that were already torn down.
void Engine::FlushDestroyed() {
    // OnDestroy may ask for more destruction; it still happens this frame.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& r : batch)
            if (Object* o = r.get()) DestroyNow(o);
    }
    SweepDeadObjects();
    SweepCoroutines();
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const DelayedCall& d) { return d.cancelled; }),
                   delayed_.end());
}

void Engine::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        // A child queued together with its parent is already dead by the time its own turn comes.
        if (!go->dead_) DestroyTree(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        DestroyComponentNow(c, true);
    }
}

namespace {
void CollectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* t : go->transform()->children()) CollectTree(t->gameObject(), out);
}
}  // namespace

// Works in rounds: mark all new objects, disable all their components, then call OnDestroy on
// them. Within a round, no OnDestroy therefore runs while another component of the tree is still
// enabled. The objects stay allocated until SweepDeadObjects.
void Engine::DestroyTree(GameObject* root) {
    std::unordered_set<GameObject*> done;
    // Callbacks may add children to the dying tree; loop until none is left unvisited.
    for (;;) {
        std::vector<GameObject*> tree;
        CollectTree(root, tree);
        std::vector<GameObject*> fresh;
        for (GameObject* g : tree)
            if (!done.count(g)) fresh.push_back(g);
        if (fresh.empty()) break;
        for (GameObject* g : fresh) {
            // Marked before any callback, because RefreshComponent treats a dying object as
            // inactive and so cannot switch its components back on.
            g->dying_ = true;
            g->destroyRequested_ = true;
            done.insert(g);
        }
        for (GameObject* g : fresh)
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (c->running_) {
                    c->running_ = false;
                    Unregister(c);
                    c->OnDisable();
                }
                StopCoroutinesOf(c);
                CancelDelayedCalls(c);
            }
        for (GameObject* g : fresh)
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (c->awoken_ && dynamic_cast<Transform*>(c) == nullptr) {
                    // Cleared before the call, so OnDestroy runs at most once.
                    c->awoken_ = false;
                    c->OnDestroy();
                }
            }
    }
    // Only the root is unlinked; links inside the tree may stay, since the whole tree is freed in
    // one sweep.
    if (Transform* p = root->transform_->parent_) {
        p->RemoveChild(root->transform_);
        root->transform_->parent_ = nullptr;
    }
    for (GameObject* g : done) g->dead_ = true;
}

void Engine::DestroyComponentNow(Component* c, bool removeFromOwner) {
    if (dynamic_cast<Transform*>(c)) return;
    GameObject* go = c->gameObject_;
    if (c->running_) {
        c->running_ = false;
        Unregister(c);
        c->OnDisable();
    }
    StopCoroutinesOf(c);
    CancelDelayedCalls(c);
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
    if (!removeFromOwner) return;
    auto& comps = go->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == c) {
            // This frees the component, so c must not be used afterwards.
            comps.erase(it);
            break;
        }
}

void Engine::SweepDeadObjects() {
    // Free children before parents' vectors go, but all in one pass: a dead tree
    // has no live links left to the rest of the scene.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return go->dead_; });
}

// --- Timed sequences -------------------------------------------------------------------------

void detail::SetWait(Task::Handle h, WaitKind kind, double seconds, std::function<bool()> predicate) {
    Engine* e = Engine::Instance();
    CoroutineState* s = h.promise().state;
    s->current = h;
    s->kind = kind;
    s->predicate = std::move(predicate);
    const TimeState& t = e->time_;
    switch (kind) {
        case WaitKind::Scaled: s->until = t.scaledTime + seconds; break;
        case WaitKind::Realtime: s->until = t.realTime + seconds; break;
        default: break;
    }
    // Other waits skip the current frame, but an end-of-frame wait may finish in it because that
    // pass is still to come. One begun during that pass still waits for the next frame, as each
    // sequence is visited once per pass.
    s->notBeforeFrame = kind == WaitKind::EndOfFrame ? t.frameCount : t.frameCount + 1;
    s->fixedStepStamp = e->fixedSteps_;
}

// The exception ends here instead of passing through Resume into the frame loop.
void Task::promise_type::unhandled_exception() {
    Log::Error("A timed sequence threw an exception and was stopped");
    if (state) state->stopped = true;
}

// Returns an id of 0 when there is nothing to run or the owner is inactive. In the latter case the
// Task parameter still owns the frame and destroys it unstarted.
Coroutine Engine::StartCoroutine(Component* owner, Task task) {
    if (!task.valid()) return {};
    if (!owner->gameObject_->activeInHierarchy_ || owner->gameObject_->dying_) {
        Log::Warning("Timed sequence not started: '" + owner->gameObject_->name() + "' is inactive");
        return {};
    }
    auto rc = std::make_unique<RunningCoroutine>();
    rc->state = std::make_unique<CoroutineState>();
    CoroutineState* s = rc->state.get();
    s->id = ++nextCoroutineId_;
    s->ownerId = owner->GetInstanceID();
    // Release empties the Task, so its destructor does not destroy the frame that is about to run.
    Task::Handle h = task.Release();
    h.promise().state = s;
    s->root = h;
    s->current = h;
    RunningCoroutine* raw = rc.get();
    coroutines_.push_back(std::move(rc));
    // Runs at once up to its first wait.
    Resume(raw);
    return Coroutine{s->id};
}

void Engine::Resume(RunningCoroutine* rc) {
    CoroutineState* s = rc->state.get();
    // Cleared before resuming, because the sequence sets its next wait through SetWait during the
    // resume call.
    s->kind = WaitKind::None;
    s->predicate = nullptr;
    s->running = true;
    // Saved and restored because a running sequence may start another. While any is running,
    // SweepCoroutines frees nothing.
    CoroutineState* previous = runningState_;
    runningState_ = s;
    s->current.resume();
    runningState_ = previous;
    s->running = false;
}

// Called in three phases: after each fixed step, after Update, and after rendering. Sequences
// started during the pass lie past n; they have already run up to their first wait.
void Engine::ResumeCoroutines(bool fixedPhase, bool endOfFramePhase) {
    const size_t n = coroutines_.size();
    for (size_t i = 0; i < n; ++i) {
        RunningCoroutine* rc = coroutines_[i].get();
        CoroutineState* s = rc->state.get();
        if (s->done || s->stopped || s->running) continue;
        bool ready = false;
        switch (s->kind) {
            case WaitKind::FixedUpdate: ready = fixedPhase && fixedSteps_ > s->fixedStepStamp; break;
            case WaitKind::EndOfFrame: ready = endOfFramePhase && time_.frameCount >= s->notBeforeFrame; break;
            case WaitKind::None: break;
            default:
                if (fixedPhase || endOfFramePhase || time_.frameCount < s->notBeforeFrame) break;
                if (s->kind == WaitKind::Scaled)
                    ready = time_.scaledTime + kClockSlack >= s->until;
                else if (s->kind == WaitKind::Realtime)
                    ready = time_.realTime + kClockSlack >= s->until;
                else if (s->kind == WaitKind::Until)
                    ready = !s->predicate || s->predicate();
                else
                    ready = true;  // NextFrame
                break;
        }
        // Checked again because the predicate itself may have stopped the sequence.
        if (ready && !s->stopped) Resume(rc);
    }
    SweepCoroutines();
}

void Engine::SweepCoroutines() {
    if (runningState_) return;  // never free a frame that is on the stack
    std::erase_if(coroutines_, [](const std::unique_ptr<RunningCoroutine>& rc) {
        return rc->state->done || rc->state->stopped;
    });
}

// Only marks the sequence, so one may stop itself while its frame is on the stack. It still runs
// on to its next wait, and a later sweep frees it.
void Engine::StopCoroutine(uint64_t id) {
    for (auto& rc : coroutines_)
        if (rc->state->id == id) rc->state->stopped = true;
}

void Engine::StopCoroutinesOf(const Component* owner) {
    const ObjectId id = owner->GetInstanceID();
    for (auto& rc : coroutines_)
        if (rc->state->ownerId == id) rc->state->stopped = true;
}

// Due in scaled time, so it stands still during a pause. A negative delay counts as 0, and a
// repeat of 0 or less means a single call. hasOwner tells a call whose owner has gone from one
// that never had an owner.
uint64_t Engine::AddDelayedCall(Component* owner, std::function<void()> fn, float delay, float repeat) {
    const uint64_t id = ++nextDelayedId_;
    DelayedCall d{id, Ref<Component>(owner), owner != nullptr, std::move(fn),
                  time_.scaledTime + std::max(0.f, delay), repeat};
    delayed_.push_back(std::move(d));
    return id;
}

void Engine::RunDelayedCalls() {
    const size_t n = delayed_.size();
    for (size_t i = 0; i < n; ++i) {
        // Re-index each time: a call may add calls and move the vector.
        if (delayed_[i].cancelled) continue;
        if (delayed_[i].hasOwner && !delayed_[i].owner.get()) {
            delayed_[i].cancelled = true;
            continue;
        }
        if (time_.scaledTime + kClockSlack < delayed_[i].due) continue;
        // Settled before the call, so a function that cancels its owner's calls is not overruled
        // afterwards. The next time builds on the old due time and does not drift: due 1.0 with
        // repeat 0.5 becomes 1.5, even if the frame came at 1.2.
        if (delayed_[i].repeat > 0.f)
            delayed_[i].due += delayed_[i].repeat;
        else
            delayed_[i].cancelled = true;
        // Copied because the call may grow delayed_ and move the stored function while it is
        // running.
        auto fn = delayed_[i].fn;
        fn();
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const DelayedCall& d) { return d.cancelled; }),
                   delayed_.end());
}

// Marks without erasing, since this can be reached from inside RunDelayedCalls, which still
// indexes the vector.
void Engine::CancelDelayedCalls(const Component* owner) {
    for (auto& d : delayed_)
        if (d.hasOwner && d.owner.get() == owner) d.cancelled = true;
}

// A single call is already marked cancelled when it runs, so it does not count itself here.
bool Engine::HasDelayedCalls(const Component* owner) const {
    for (auto& d : delayed_)
        if (!d.cancelled && d.hasOwner && d.owner.get() == owner) return true;
    return false;
}

// --- Scenes -------------------------------------------------------------------------------

void Engine::ApplyPendingSceneLoad() {
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        // Cleared before loading, so a load requested by the new scene's own callbacks is kept for
        // the next frame.
        pendingScene_ = -1;
        LoadSceneNow(index);
        return;
    }
    if (!pendingAsync_) return;
    auto op = pendingAsync_;
    // Progress goes 0.3, 0.6, 0.9 over three frames; the earliest activation is in the fourth.
    if (op->progress < 0.9f) {
        // Loading takes a few frames, so loading screens can show their bar.
        op->progress = std::min(0.9f, op->progress + 0.3f);
        return;
    }
    if (!op->allowSceneActivation) return;
    pendingAsync_.reset();
    LoadSceneNow(pendingAsyncScene_);
    op->progress = 1.f;
    op->isDone = true;
}

// The old scene is torn down and freed before the builder runs. An unregistered index returns
// before anything is touched, so the current scene stays.
void Engine::LoadSceneNow(int buildIndex) {
    auto it = scenes_.find(buildIndex);
    if (it == scenes_.end()) {
        Log::Error("Scene " + std::to_string(buildIndex) + " is not registered; the load is ignored");
        return;
    }
    std::vector<Ref<GameObject>> roots;
    // The keep flag is read on roots only; a flagged child under an ordinary root is destroyed
    // with it.
    for (auto& go : objects_)
        if (!go->transform()->parent() && !go->dontDestroyOnLoad_ && !go->dead_) roots.emplace_back(go.get());
    for (auto& r : roots)
        if (GameObject* go = r.get(); go && !go->dead_) DestroyTree(go);
    FlushDestroyed();
    // Set before the builder, so components that wake in the new scene already see it as active.
    activeScene_ = Scene{buildIndex, it->second.name};
    auto builder = it->second.builder;
    {
        BuildScope scope;
        if (builder) builder();
    }
    sceneLoaded_.Invoke(activeScene_);
}

// Registering an index again replaces its earlier name and builder.
void SceneManager::RegisterScene(int buildIndex, std::string name, std::function<void()> builder) {
    Engine::Instance()->scenes_[buildIndex] = Engine::SceneEntry{std::move(name), std::move(builder)};
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Engine::Instance()->scenes_.size()); }

// Only records the index, so the last request in a frame wins.
void SceneManager::LoadScene(int buildIndex) {
    Engine* e = Engine::Instance();
    if (!e->scenes_.count(buildIndex)) {
        Log::Error("Scene " + std::to_string(buildIndex) + " is not registered; the load is ignored");
        return;
    }
    e->pendingScene_ = buildIndex;
}

void SceneManager::LoadScene(std::string_view name) {
    for (auto& [index, entry] : Engine::Instance()->scenes_)
        if (entry.name == name) {
            LoadScene(index);
            return;
        }
    Log::Error("Scene '" + std::string(name) + "' is not registered; the load is ignored");
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    Engine* e = Engine::Instance();
    auto op = std::make_shared<AsyncOperation>();
    if (!e->scenes_.count(buildIndex)) {
        Log::Error("Scene " + std::to_string(buildIndex) + " is not registered; the load is ignored");
        // Marked done at once, so a caller waiting on isDone does not wait forever; progress stays
        // at 0.
        op->isDone = true;
        return op;
    }
    e->pendingAsync_ = op;
    e->pendingAsyncScene_ = buildIndex;
    return op;
}

Scene SceneManager::GetActiveScene() { return Engine::Instance()->activeScene_; }

Event<Scene>& SceneManager::sceneLoaded() { return Engine::Instance()->sceneLoaded_; }
