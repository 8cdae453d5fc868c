#pragma once
// The shared body of SingletonPersistent and SingletonPro: an instance
// registered at creation, kept across scene loads, created on demand by
// Instance(). Later duplicates destroy their own object. No lock: these are
// only ever touched from the main thread.
#include "engine/Engine.h"
#include "game/common/TypeName.h"

template <class T, class Base>
class PersistentSingleton : public Base {
public:
    // --- Access -------------------------------------------------------------------
    // The instance; found in the loaded scene or created on a new object named
    // after the type when there is none. Never nullptr.
    static T* Instance() {
        if (!instance) {
            if (T* found = Object::FindObjectOfType<T>()) {
                instance = found;
            } else {
                GameObject* go = GameObject::Create(TypeSimpleName<T>());
                T* made = go->AddComponent<T>();
                instance = made;
            }
        }
        return instance.get();
    }

    // The registered instance; a destroyed one reads as empty, so the next
    // lookup finds or makes another.
    static inline Ref<T> instance;

protected:
    PersistentSingleton() = default;

    // --- Creation step --------------------------------------------------------------
    // The first one created stays for the run; a later one removes its object.
    void Awake() override {
        if (instance && instance.get() != static_cast<T*>(this)) {
            Object::Destroy(this->gameObject());
            return;
        }
        instance = static_cast<T*>(this);
        Object::DontDestroyOnLoad(this->gameObject());
    }
};
