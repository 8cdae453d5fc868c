#pragma once
// SingletonScene's behaviour on the ROL base: registers when free, lives with its scene.
#include "game/common/SingletonPro.h"

template <class T>
class SingletonScenePro : public SingletonPro<T> {
protected:
    SingletonScenePro() = default;

    // --- Creation step --------------------------------------------------------------
    void Awake() override {
        if (!this->instance) this->instance = static_cast<T*>(this);
    }
};
