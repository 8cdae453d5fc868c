#pragma once
// The lightest base: the first component created registers itself in
// `instance`; nothing is created on demand, nothing survives a scene load.
#include "engine/Engine.h"

template <class T>
class SingletonInternal : public Component {
public:
    // The registered instance; empty until one was created and after it died.
    static inline Ref<T> instance;

protected:
    SingletonInternal() = default;

    // --- Creation step --------------------------------------------------------------
    void Awake() override {
        if (!instance) instance = static_cast<T*>(this);
    }
};
