#pragma once
// How services hand work back to the game: every completion handler and
// answer runs on the main thread, posted through the engine's queue.
#include <functional>

class Engine;

// Posts a function to run on the main thread at the start of a coming frame.
using MainThreadDispatch = std::function<void(std::function<void()>)>;

// A dispatcher bound to `engine`; the engine must outlive whatever holds it.
MainThreadDispatch EngineDispatch(Engine& engine);
