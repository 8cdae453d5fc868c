/*
 * Forwards the master volume to the current AudioSystem, which holds the value so that listeners
 * store none, and warns on enabling when several listeners are active.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

float AudioListener::volume() {
    AudioSystem* s = AudioSystem::Instance();
    return s ? s->listenerVolume() : 1.f;
}

// Without an audio system the value is dropped, not remembered for a later one.
void AudioListener::SetVolume(float volume) {
    if (AudioSystem* s = AudioSystem::Instance()) s->SetListenerVolume(volume);
}

int AudioListener::activeCount() {
    int n = 0;
    for (AudioListener* l : FindObjectsOfType<AudioListener>())
        if (l->isActiveAndEnabled()) ++n;
    return n;
}

void AudioListener::OnEnable() {
    // This listener is already counted as active here.
    const int n = activeCount();
    if (n > 1)
        Log::Warning("There are " + std::to_string(n) +
                     " audio listeners in the scene. Please ensure there is always exactly one audio listener in the scene.");
}

void AudioListener::OnDisable() {}
