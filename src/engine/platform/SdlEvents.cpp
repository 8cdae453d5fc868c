#include "engine/platform/SdlEvents.h"

#include <algorithm>

SdlEvents& SdlEvents::Instance() {
    static SdlEvents instance;
    return instance;
}

void SdlEvents::AddListener(SdlEventListener* listener) {
    if (!listener) return;
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    listeners_.push_back(listener);
}

void SdlEvents::RemoveListener(SdlEventListener* listener) {
    std::erase(listeners_, listener);
}

void SdlEvents::Dispatch(const SDL_Event& event) {
    // Iterate over a copy: a listener may add or remove listeners while it handles
    // the event, and one removed mid-dispatch must not be called afterwards.
    const std::vector<SdlEventListener*> snapshot = listeners_;
    for (SdlEventListener* l : snapshot) {
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) l->OnSdlEvent(event);
    }
}
