#pragma once
// Raw SDL events, handed from the window's event pump to whichever backends want
// them (input, UI pointer routing). Only backends include this header: game code
// never sees SDL.
#include <SDL.h>

#include <vector>

// Something that wants every SDL event the window pumps. The window pumps first
// thing in a frame (it is the first system added), so a backend that queues what
// it hears in OnSdlEvent and applies it in its own BeginFrame sees this frame's events.
class SdlEventListener {
public:
    virtual ~SdlEventListener() = default;
    // Called once per pumped event, on the main thread, during the window's BeginFrame.
    virtual void OnSdlEvent(const SDL_Event& event) = 0;
};

// The list of listeners. It lives outside the window so a backend can register
// before or after the window is created; in headless runs nothing is ever pumped,
// so registered listeners simply hear nothing.
class SdlEvents {
public:
    static SdlEvents& Instance();

    // --- Listeners -------------------------------------------------------------
    // Registers `listener` (once; a second add is ignored). It must be removed before it dies.
    void AddListener(SdlEventListener* listener);
    // Unregisters `listener`; safe to call from inside OnSdlEvent and for unknown listeners.
    void RemoveListener(SdlEventListener* listener);

    // --- Pumping -----------------------------------------------------------------
    // Hands `event` to every listener, in the order they were added.
    void Dispatch(const SDL_Event& event);
    // How many listeners are registered.
    size_t listenerCount() const { return listeners_.size(); }

private:
    SdlEvents() = default;
    std::vector<SdlEventListener*> listeners_;
};
