/*
 * Takes the object's source at creation and plays it on enable or on request; without a source,
 * playing and stopping do nothing.
 */
#include "game/audio/PlayAttachedAudioSource.h"

#include "game/progress/DataStorage.h"

void PlayAttachedAudioSource::Awake() {
    m_AudioSource = GetComponent<AudioSource>();
    if (!m_AudioSource) return;
    m_AudioSource->SetVolume(DataStorage::SoundVolume());
    if (isLoopingSource) m_AudioSource->SetLoop(true);
}

void PlayAttachedAudioSource::OnEnable() {
    if (playOnEnable) PlaySound();
}

void PlayAttachedAudioSource::PlaySound() {
    if (!m_AudioSource) return;
    // Awake's volume may be out of date by now, so the stored one is read again before each play.
    const float sound = DataStorage::SoundVolume();
    if (m_AudioSource->volume() != sound) m_AudioSource->SetVolume(sound);
    m_AudioSource->Play();
}

void PlayAttachedAudioSource::StopSound() {
    if (m_AudioSource) m_AudioSource->Stop();
}
