#pragma once
// A behaviour attached to a game object, driven by the engine's moments:
// Awake, OnEnable/OnDisable, Start, FixedUpdate, contact events, Update,
// LateUpdate, OnDestroy. The order is fixed and tested (tests/engine/scene).
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/tasks/Task.h"

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // --- Owner ------------------------------------------------------------------
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // --- Enable switch ------------------------------------------------------------
    bool enabled() const { return enabled_; }
    // Turning a component off stops its Update but not its sequences.
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const { return running_; }

    // --- Sibling lookups (forward to the owner) -------------------------------------
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // --- Timed sequences ----------------------------------------------------------
    // Runs `task` at once up to its first wait. Does nothing (and warns) on an inactive object.
    Coroutine StartCoroutine(Task task);
    void StopCoroutine(Coroutine coroutine);
    void StopAllCoroutines();
    // Calls `fn` after `seconds` of scaled time; survives deactivation, ends with destruction.
    void Invoke(std::function<void()> fn, float seconds);
    // Calls `fn` after `delay`, then every `rate` seconds of scaled time.
    void InvokeRepeating(std::function<void()> fn, float delay, float rate);
    void CancelInvoke();
    bool IsInvoking() const;

    // --- Moments (override what the component needs) ------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The defaults tell the scheduler the component has no per-frame work,
    // so objects without an Update cost nothing per frame.
    virtual void Update() { hooksUnused_ |= kUpdate; }
    virtual void FixedUpdate() { hooksUnused_ |= kFixedUpdate; }
    virtual void LateUpdate() { hooksUnused_ |= kLateUpdate; }
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerStay(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

private:
    friend class Engine;
    friend class GameObject;
    enum : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool awakeQueued_ = false;
    bool running_ = false;  // OnEnable delivered and OnDisable not yet
    uint8_t hooksUnused_ = 0;
    int slot_[3] = {-1, -1, -1};  // positions in the engine's update lists
};
