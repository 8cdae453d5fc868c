/*
 * Wraps Engine::Dispatch in a copyable closure holding a plain, non-owning pointer.
 */
#include "services/MainThreadDispatch.h"

#include "engine/time/Engine.h"

MainThreadDispatch EngineDispatch(Engine& engine) {
    Engine* e = &engine;
    return [e](std::function<void()> fn) { e->Dispatch(std::move(fn)); };
}
