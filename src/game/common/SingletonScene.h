#pragma once
// A single instance that lives and dies with its scene: it registers itself
// when the slot is free (or its holder was destroyed) and never destroys a
// duplicate. Shares SingletonPersistent's instance, so Instance() still finds
// or creates one on demand.
#include "game/common/SingletonPersistent.h"

template <class T>
class SingletonScene : public SingletonPersistent<T> {
protected:
    SingletonScene() = default;

    // --- Creation step --------------------------------------------------------------
    void Awake() override {
        if (!this->instance) this->instance = static_cast<T*>(this);
    }
};
