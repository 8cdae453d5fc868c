/*
 * Keeps the music going by polling: Update sets clip and volume every frame and starts the music
 * whenever neither it nor a jingle is playing. The level jingles therefore only stop the music and
 * start the second source; nothing has to resume the music afterwards. Effects read the stored
 * sound volume as they play or rely on the volume their source already has.
 */
#include "game/audio/SoundManager.h"

#include "game/progress/DataStorage.h"

SoundManager* SoundManager::Instance() {
    // A Ref to a destroyed manager tests as null, so the next call searches again.
    if (!instance) instance = Object::FindObjectOfType<SoundManager>();
    return instance.get();
}

void SoundManager::Awake() {
    // This call also settles which manager is the live one when none is remembered yet; a manager
    // that is not the one returned gives itself up.
    if (Instance() == this)
        Object::DontDestroyOnLoad(gameObject());
    else
        Object::Destroy(gameObject());

    // Set without notifying, so that showing the stored value does not run the slider's change
    // listeners.
    if (music_slider) music_slider->SetValueWithoutNotify(DataStorage::MusicVolume());
    if (sound_slider) sound_slider->SetValueWithoutNotify(DataStorage::SoundVolume());

    MusicSource = GetComponent<AudioSource>();
    if (MusicSource) {
        MusicSource->SetLoop(true);
        MusicSource->SetVolume(DataStorage::MusicVolume());
        MusicSource->SetClip(Music);
    }
    if (SoundSource) SoundSource->SetVolume(DataStorage::SoundVolume());
}

void SoundManager::Update() {
    // A duplicate waits for its destruction at the end of the frame; it must not
    // fight the live manager over the music.
    if (instance.get() != this || !MusicSource) return;

    const float music = DataStorage::MusicVolume();
    if (SceneManager::GetActiveScene().name == "GamePlay") {
        MusicSource->SetClip(GamePlayMusic);
        // A stored volume of 0.9 plays at 0.9 / 1.5 = 0.6 during play and at 0.9 while paused.
        MusicSource->SetVolume(DataStorage::IsPause ? music : music / 1.5f);
    } else {
        MusicSource->SetClip(Music);
        MusicSource->SetVolume(music);
    }

    // Clip and volume are set before this test, so a restart below already has the right music for
    // the scene.
    if (MusicSource->isPlaying()) return;
    // The music comes back by itself on the first frame after a jingle ends.
    if (Sound2Source && Sound2Source->isPlaying()) return;
    MusicSource->Play();
}

// --- One-shot effects -------------------------------------------------------------------

void SoundManager::ButtonPress() {
    if (SoundSource && ButtonClip) SoundSource->PlayOneShot(ButtonClip);
}

void SoundManager::DestroySound() {
    if (destroySource && destroyClip) destroySource->PlayOneShot(destroyClip);
}

void SoundManager::carRevPress() {
    if (carRevSource && carRevClip) carRevSource->PlayOneShot(carRevClip);
}

void SoundManager::PlayJumpSound() {
    if (!jumpSource) return;
    // Comes before the playing test, so even a jump that starts no new sound brings the running
    // one to the current volume.
    UpdateSourceVolume(jumpSource);
    if (jumpSource->isPlaying() || jumpClips.empty()) return;
    // The empty test above must stay ahead of this line, as an empty list has no index to pick.
    jumpSource->SetClip(jumpClips[Random::Range(0, static_cast<int>(jumpClips.size()))]);
    jumpSource->Play();
}

void SoundManager::PlayWaterSplash() {
    if (!waterSplashSource) return;
    UpdateSourceVolume(waterSplashSource);
    if (!waterSplashSource->isPlaying()) waterSplashSource->Play();
}

void SoundManager::PlayCheckPointSound() {
    if (!checkPointSource) return;
    UpdateSourceVolume(checkPointSource);
    checkPointSource->SetClip(checkPointTriggerClip);
    checkPointSource->Play();
    // Chime and voice share one source, so the voice can only follow by replacing the chime's
    // clip.
    Invoke([this] { CPVoice(); }, 1.f);
}

void SoundManager::CPVoice() {
    if (!checkPointSource) return;
    UpdateSourceVolume(checkPointSource);
    checkPointSource->SetClip(checkPointVoice);
    checkPointSource->Play();
}

void SoundManager::PlayDance(float t) {
    Invoke(
        [this] {
            // Tested when the delay ends rather than when it is requested, as the source may have
            // gone in between. A dance tune already playing runs on and is not restarted.
            if (!Dance) return;
            UpdateSourceVolume(Dance);
            if (!Dance->isPlaying()) Dance->Play();
        },
        t);
}

// Starts the dance tune with no delay; the level-complete clip itself belongs to CrowdPlay.
void SoundManager::PlayLevelComplete() { PlayDance(0.f); }

// --- Jingles ------------------------------------------------------------------------------

void SoundManager::CrowdPlay() {
    // Stopping the music once is enough: while the second source plays, Update does not start it
    // again.
    if (MusicSource && MusicSource->isPlaying()) MusicSource->Stop();
    const float music = DataStorage::MusicVolume();
    if (Sound2Source) {
        // The coin counter leaves this shared source looping. Without the reset the jingle would
        // repeat and Update would keep waiting for it to end.
        Sound2Source->SetLoop(false);
        Sound2Source->SetClip(LevelCompleteClip);
        Sound2Source->SetVolume(music);
    }
    if (crowdApplauseSource) crowdApplauseSource->SetVolume(music);
    if (Sound2Source && !Sound2Source->isPlaying()) Sound2Source->Play();
    if (crowdApplauseSource) crowdApplauseSource->Play();
}

void SoundManager::PlayLevelFailed() {
    if (MusicSource && MusicSource->isPlaying()) MusicSource->Stop();
    if (!Sound2Source) return;
    Sound2Source->SetLoop(false);
    Sound2Source->SetClip(LevelFailClip);
    Sound2Source->SetVolume(DataStorage::MusicVolume());
    if (!Sound2Source->isPlaying()) Sound2Source->Play();
}

void SoundManager::PlayCoinCounter() {
    if (!Sound2Source) return;
    // A jingle still playing gives way here, whereas the level jingles start the source only if it
    // is idle.
    if (Sound2Source->isPlaying()) Sound2Source->Stop();
    Sound2Source->SetLoop(true);
    Sound2Source->SetClip(coinsClip);
    Sound2Source->SetVolume(DataStorage::MusicVolume());
    Sound2Source->Play();
}

void SoundManager::StopCoinCounter() {
    // The clip is what tells the counter from the jingles that share this source, so callers may
    // ask for the stop at any time.
    if (Sound2Source && Sound2Source->clip() == coinsClip && Sound2Source->isPlaying()) Sound2Source->Stop();
}

// --- Volumes --------------------------------------------------------------------------------

void SoundManager::MusicHandling(bool on) {
    if (MusicSource) MusicSource->SetVolume(on ? DataStorage::MusicVolume() : 0.f);
}

void SoundManager::UpdateSourceVolume(AudioSource* source) {
    if (!source) return;
    const float sound = DataStorage::SoundVolume();
    if (source->volume() != sound) source->SetVolume(sound);
}
