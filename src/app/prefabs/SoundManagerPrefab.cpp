/*
 * Creates the SoundManager object with one looping music source on the root and a child object for
 * each other source, then fills the manager's fields with sources and clips. Two small lambdas do
 * the repeated work: one loads a file from the audio folder, the other makes a silent source under
 * the root.
 */
#include "app/prefabs/SoundManagerPrefab.h"

#include "engine/Engine.h"
#include "game/audio/SoundManager.h"

SoundManager* CreateSoundManager() {
    BuildScope build;
    GameObject* root = GameObject::Create("SoundManager");
    auto clip = [](const char* file) { return AudioClip::LoadContent(std::string("audio/") + file); };
    // Every source has play-on-awake off, otherwise one built with a clip could sound as soon as
    // it wakes. Without a clip argument the source is left empty.
    auto source = [&](const char* name, std::shared_ptr<AudioClip> c = nullptr) {
        auto* s = GameObject::Create(name, root->transform())->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        if (c) s->SetClip(std::move(c));
        return s;
    };
    auto* music = root->AddComponent<AudioSource>();
    music->SetPlayOnAwake(false);
    music->SetLoop(true);
    auto* m = root->AddComponent<SoundManager>();
    m->MusicSource = music;
    m->Sound2Source = source("Jingles");
    m->SoundSource = source("Clicks");
    m->destroySource = source("Crash", clip("crash.wav"));
    // No clip is set on this source; the sound is held apart in carRevClip.
    m->carRevSource = source("CarRev");
    m->crowdApplauseSource = source("Crowd", clip("crowd.wav"));
    m->checkPointSource = source("CheckPoint");
    m->jumpSource = source("Jump");
    m->waterSplashSource = source("Splash", clip("water_splash.wav"));
    m->Dance = source("Dance", clip("dance.wav"));
    m->Music = clip("music_menu.wav");
    m->GamePlayMusic = clip("music_gameplay.wav");
    m->LevelCompleteClip = clip("level_complete.wav");
    m->LevelFailClip = clip("level_failed.wav");
    m->coinsClip = clip("coin_counter.wav");
    m->ButtonClip = clip("click.wav");
    m->destroyClip = clip("crash.wav");
    m->carRevClip = clip("car_rev.wav");
    m->checkPointTriggerClip = clip("checkpoint.wav");
    m->checkPointVoice = clip("checkpoint_voice.wav");
    m->jumpClips = {clip("jump_whoosh_1.wav"), clip("jump_whoosh_2.wav"), clip("jump_whoosh_3.wav")};
    return m;
}
