/*
 * Switches off the extra listeners once at the start; after that it only logs, so a listener
 * enabled later is reported but not disabled.
 */
#include "game/audio/AudioManager.h"

#include <string>

void AudioManager::Start() {
    // Index 0 is left as the scene set it.
    for (size_t i = 1; i < audioListeners.size(); ++i)
        if (audioListeners[i]) audioListeners[i]->SetEnabled(false);
}

void AudioManager::Update() {
    for (size_t i = 0; i < audioListeners.size(); ++i) {
        const bool active = audioListeners[i] && audioListeners[i]->enabled();
        Log::Info("Audio Listener " + std::to_string(i) + " is " + (active ? "active" : "inactive"));
    }
}
