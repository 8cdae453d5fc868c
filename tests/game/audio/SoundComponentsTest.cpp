/*
 * Checks the small audio components one by one, each in a fresh world with known stored volumes. A
 * test builds the objects by hand, lets frames run where a component acts in its start or update,
 * then reads the audio source or listener directly. The stored volumes and level flags in
 * DataStorage are shared by the components and outlast a single world, so tests set them before
 * the frames that use them.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioTestSupport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/audio/ApplySound.h"
#include "game/audio/AudioManager.h"
#include "game/audio/ButtonSound.h"
#include "game/audio/MusicWithScene.h"
#include "game/audio/PlayAttachedAudioSource.h"
#include "game/audio/SoundManager.h"
#include "game/progress/DataStorage.h"

namespace {
void StoreVolumes(float music, float sound) {
    // The wipe has to come first, since afterwards it would take the two new volumes with it.
    PlayerPrefs::DeleteAll();
    DataStorage::MusicVolume(music);
    DataStorage::SoundVolume(sound);
}
}  // namespace

TEST(SoundComponents, ApplySoundKeepsTheSourceAtItsVolume) {
    struct Case {
        soundEnum type;
        bool onlyInGamePlay;
        bool complete, failed, paused;
        float volume;
    } cases[] = {
        {soundEnum::Music, true, true, true, true, 0.8f},  // music ignores the level's state
        {soundEnum::Audio, false, true, false, false, 0.3f},
        {soundEnum::Audio, true, false, false, false, 0.3f},
        {soundEnum::Audio, true, true, false, false, 0.f},
        {soundEnum::Audio, true, false, true, false, 0.f},
        {soundEnum::Audio, true, false, false, true, 0.f},
    };
    for (const Case& c : cases) {
        AudioWorld w;
        StoreVolumes(0.8f, 0.3f);
        AudioSource* source = w.MakeSource();
        auto* apply = source->gameObject()->AddComponent<ApplySound>();
        apply->SoundType = c.type;
        apply->OnlyInGamePlay = c.onlyInGamePlay;
        DataStorage::level_complete = c.complete;
        DataStorage::Level_Fail = c.failed;
        DataStorage::IsPause = c.paused;
        w.world.Frames(2);
        EXPECT_FLOAT_EQ(source->volume(), c.volume) << "type " << static_cast<int>(c.type) << " complete "
                                                    << c.complete << " failed " << c.failed << " paused " << c.paused;
    }
    // These flags are static and outlive the worlds above, so the last case's pause must not reach
    // a later test.
    DataStorage::ResetAll();
}

TEST(SoundComponents, ButtonSoundClicksThroughTheManager) {
    AudioWorld w;
    StoreVolumes(1.f, 1.f);
    SoundManager* sm = nullptr;
    {
        // The click source and clip are assigned before this scope closes, so the manager is fully
        // wired when its building ends.
        BuildScope build;
        GameObject* root = GameObject::Create("SoundManager");
        root->AddComponent<AudioSource>()->SetPlayOnAwake(false);
        sm = root->AddComponent<SoundManager>();
        sm->SoundSource = w.MakeSource();
        sm->ButtonClip = TestTone(0.2f, "click");
    }
    GameObject* go = GameObject::Create("Pause");
    auto* button = go->AddComponent<Button>();
    // The component gets no reference to the manager or its source, so it has to find them itself.
    go->AddComponent<ButtonSound>();
    w.world.Tick();  // Start binds the click
    button->Press();
    EXPECT_TRUE(sm->SoundSource->isPlaying());
}

TEST(SoundComponents, PlayAttachedAudioSourcePlaysOnEnableAtTheSoundVolume) {
    AudioWorld w;
    StoreVolumes(1.f, 0.4f);
    AudioSource* source = nullptr;
    auto* go = GameObject::Create("Countdown");
    // The object starts inactive so that adding the components plays nothing and the later
    // activation is the one trigger.
    go->SetActive(false);
    {
        BuildScope build;
        source = go->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(TestTone(0.5f));
        auto* play = go->AddComponent<PlayAttachedAudioSource>();
        play->playOnEnable = true;
        // This flag shows up as the loop setting of the source once it plays.
        play->isLoopingSource = true;
    }
    EXPECT_FALSE(source->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);

    // A changed sound volume applies at the next play.
    DataStorage::SoundVolume(0.9f);
    go->GetComponent<PlayAttachedAudioSource>()->StopSound();
    EXPECT_FALSE(source->isPlaying());
    // The volume is read again when play starts: 0.4 was applied on enable, and this call picks up
    // 0.9.
    go->GetComponent<PlayAttachedAudioSource>()->PlaySound();
    EXPECT_FLOAT_EQ(source->volume(), 0.9f);
}

TEST(SoundComponents, MusicWithSceneLastsUntilTheMainMenu) {
    TestWorld w;
    SceneManager::RegisterScene(2, "MainMenu", [] {});
    SceneManager::RegisterScene(3, "Loading", [] {});
    SceneManager::RegisterScene(4, "GamePlay", [] {});
    // The Ref turns false when the object is destroyed, which lets the test watch it across scene
    // loads.
    Ref<GameObject> go = GameObject::Create("LoadingMusic");
    go->AddComponent<MusicWithScene>();
    EXPECT_TRUE(w.log().Has("OnEnable called"));
    // Loading and gameplay must both leave the object alive; only then is the main menu, scene 2,
    // loaded to end it.
    for (int scene : {3, 4}) {
        SceneManager::LoadScene(scene);
        w.Tick();
        EXPECT_TRUE(go) << "scene " << scene;
    }
    SceneManager::LoadScene(2);
    w.Frames(2);
    EXPECT_FALSE(go);
    EXPECT_TRUE(w.log().Has("OnDisable"));
}

TEST(SoundComponents, AudioManagerKeepsOnlyTheFirstListener) {
    AudioWorld w;
    auto* a = GameObject::Create("MainCamera")->AddComponent<AudioListener>();
    auto* b = GameObject::Create("SelectionCamera")->AddComponent<AudioListener>();
    auto* manager = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    // The position in this list decides which listener stays on: index 0 is kept and index 1 is
    // switched off.
    manager->audioListeners = {a, b};
    w.world.Tick();
    EXPECT_TRUE(a->enabled());
    EXPECT_FALSE(b->enabled());
    // The count covers the whole engine, so it would also show a listener left active outside the
    // list.
    EXPECT_EQ(AudioListener::activeCount(), 1);
    EXPECT_TRUE(w.world.log().Has("Audio Listener 0 is active"));
    EXPECT_TRUE(w.world.log().Has("Audio Listener 1 is inactive"));
}
