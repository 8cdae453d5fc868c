#pragma once
// SingletonPersistent's behaviour on the ROL base.
#include "game/common/PersistentSingleton.h"
#include "game/common/ROL.h"

template <class T>
class SingletonPro : public PersistentSingleton<T, ROL> {
protected:
    SingletonPro() = default;
};
