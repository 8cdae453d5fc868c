#pragma once
// A single instance that survives scene loads; see PersistentSingleton.
#include "game/common/PersistentSingleton.h"

template <class T>
class SingletonPersistent : public PersistentSingleton<T, Component> {
protected:
    SingletonPersistent() = default;
};
