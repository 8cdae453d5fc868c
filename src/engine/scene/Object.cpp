/*
 * Gives scene objects their identity and weak-reference cell, and routes destruction and prefab
 * building through the engine.
 */
#include "engine/scene/Object.h"

#include "engine/core/Log.h"
#include "engine/time/Engine.h"

namespace {
// Ids are never reused in a run, so a stale id can never name a new object.
ObjectId g_nextId = 0;
}  // namespace

Object::Object() : id_(++g_nextId), handle_(std::make_shared<ObjectHandle>(ObjectHandle{this})) {}

// Refs share ownership of the cell, not of the object, so the cell outlives it and reads null from
// here on.
Object::~Object() { handle_->ptr = nullptr; }

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    Engine* e = Engine::Instance();
    if (delay > 0.f) {
        // The target may die before the delay ends; the Ref then yields null and the inner Destroy
        // returns at once.
        Ref<Object> target(obj);
        e->AddDelayedCall(nullptr, [target] { Object::Destroy(target.get()); }, delay, 0.f);
        return;
    }
    e->RequestDestroy(obj);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    Engine* e = Engine::Instance();
    e->DestroyNow(obj);
    e->SweepDeadObjects();
}

void Object::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    Transform* root = obj->transform()->root();
    if (root != obj->transform())
        Log::Warning("DontDestroyOnLoad works on root objects; keeping the root of '" + obj->name() + "'");
    // The flag goes on the root even when a child was passed, so the child's whole tree is kept.
    root->gameObject()->dontDestroyOnLoad_ = true;
}

GameObject* Object::Instantiate(const Prefab& prefab, Transform* parent) {
    BuildScope scope;
    GameObject* go = prefab.build ? prefab.build() : nullptr;
    if (go && parent) go->transform()->SetParent(parent, false);
    return go;
}

GameObject* Object::Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    // The scope lasts until return, so parenting and placement happen while the build is still
    // open.
    BuildScope scope;
    GameObject* go = prefab.build ? prefab.build() : nullptr;
    if (!go) return nullptr;
    if (parent) go->transform()->SetParent(parent, false);
    // Placed after parenting, so this pose replaces whatever the prefab or the new parent left.
    go->transform()->SetPositionAndRotation(position, rotation);
    return go;
}
