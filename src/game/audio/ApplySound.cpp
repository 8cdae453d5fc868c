/*
 * Reads the stored volume anew each frame, so a changed setting is heard without any notification.
 */
#include "game/audio/ApplySound.h"

#include "engine/audio/AudioSource.h"
#include "game/progress/DataStorage.h"

void ApplySound::Update() {
    auto* source = GetComponent<AudioSource>();
    if (!source) return;
    if (SoundType == soundEnum::Music) {
        source->SetVolume(DataStorage::MusicVolume());
        return;
    }
    // A halted sound is muted, not stopped, so it is heard again once the flags clear.
    const bool levelHalted = DataStorage::level_complete || DataStorage::Level_Fail || DataStorage::IsPause;
    source->SetVolume(OnlyInGamePlay && levelHalted ? 0.f : DataStorage::SoundVolume());
}
