#pragma once
// Weak reference to a scene object or component: reads as empty (nullptr) once
// the target is destroyed, so nothing ever dangles.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/scene/Object.h"

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : handle_(p ? static_cast<const Object*>(p)->handle() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    // The target, or nullptr once it is destroyed.
    T* get() const {
        if (!handle_ || !handle_->ptr) return nullptr;
        return static_cast<T*>(handle_->ptr);
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // True when the ref was set and its target has since been destroyed.
    bool expired() const { return handle_ && !handle_->ptr; }
    void reset() { handle_.reset(); }

private:
    std::shared_ptr<ObjectHandle> handle_;
};
