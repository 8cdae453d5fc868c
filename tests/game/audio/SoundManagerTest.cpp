/*
 * Runs the sound manager on real audio sources with short test tones and checks which clip plays,
 * where and how loud. SoundWorld stores the volumes, builds the manager with its child sources and
 * offers two scenes to load. Music has its own source, while the jingles and the coin counter
 * share another, so most checks concern how one sound gives way to the next. Timing is counted in
 * frames of 0.02 s, and the clip lengths are chosen to fit those counts.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioTestSupport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/audio/SoundManager.h"
#include "game/progress/DataStorage.h"

namespace {

// The persistent manager of a run with all its sources on child objects, in a
// world with a menu scene (2) and the gameplay scene (4).
struct SoundWorld {
    // Declared first so that the engine exists before the manager is built and is destroyed after
    // the other members.
    AudioWorld w;
    SoundManager* sm = nullptr;
    // The clips are kept here so that tests can compare them with what a source holds. Their
    // lengths matter: a 0.1 s jingle ends within a few frames, while the 1.5 s voice is still
    // playing when the second one is due.
    std::shared_ptr<AudioClip> menuMusic = TestTone(2.f, "menu"), gameMusic = TestTone(2.f, "game"),
                               fail = TestTone(0.1f, "fail"), complete = TestTone(0.1f, "complete"),
                               coins = TestTone(0.1f, "coins"), chime = TestTone(0.5f, "chime"),
                               voice = TestTone(1.5f, "voice"), jumpA = TestTone(0.3f, "jumpA"),
                               jumpB = TestTone(0.3f, "jumpB");

    explicit SoundWorld(float music = 0.9f, float sound = 0.5f) {
        PlayerPrefs::DeleteAll();
        // The volumes are stored before the manager is built, because its click source takes the
        // sound volume at creation.
        DataStorage::MusicVolume(music);
        DataStorage::SoundVolume(sound);
        DataStorage::IsPause = false;
        SceneManager::RegisterScene(2, "MainMenu", [] {});
        SceneManager::RegisterScene(4, "GamePlay", [] {});
        sm = Build();
    }

    // Also used as a scene builder to produce a second manager. The button, destroy and engine-rev
    // clips are left unset, which the test of missing clips relies on.
    SoundManager* Build() {
        BuildScope build;
        GameObject* root = GameObject::Create("SoundManager");
        auto* music = root->AddComponent<AudioSource>();
        music->SetPlayOnAwake(false);
        auto* m = root->AddComponent<SoundManager>();
        // Each source sits on a child of the manager's object, and with play on awake off it stays
        // silent until something starts it.
        auto source = [&](const char* name) {
            auto* s = GameObject::Create(name, root->transform())->AddComponent<AudioSource>();
            s->SetPlayOnAwake(false);
            return s;
        };
        m->Sound2Source = source("Jingles");
        m->SoundSource = source("Clicks");
        m->crowdApplauseSource = source("Crowd");
        m->crowdApplauseSource->SetClip(TestTone(1.f, "applause"));
        m->checkPointSource = source("CheckPoint");
        m->jumpSource = source("Jump");
        m->waterSplashSource = source("Splash");
        m->waterSplashSource->SetClip(TestTone(0.5f, "splash"));
        m->Music = menuMusic;
        m->GamePlayMusic = gameMusic;
        m->LevelFailClip = fail;
        m->LevelCompleteClip = complete;
        m->coinsClip = coins;
        m->checkPointTriggerClip = chime;
        m->checkPointVoice = voice;
        m->jumpClips = {jumpA, jumpB};
        return m;
    }

    void Load(int scene) {
        SceneManager::LoadScene(scene);
        // The tick carries out the load and gives the manager an update in the new scene.
        w.world.Tick();
    }
    AudioSource& music() { return *sm->MusicSource; }
    AudioSource& jingles() { return *sm->Sound2Source; }
};

}  // namespace

TEST(SoundManager, MusicFollowsTheSceneAndThePausePanel) {
    struct Case {
        int scene;
        bool paused;
        const char* clip;
        // While driving, the stored 0.9 is scaled by two thirds to 0.6; under the pause panel it
        // is the full 0.9 again.
        float volume;
    } cases[] = {
        {2, false, "menu", 0.9f},
        {2, true, "menu", 0.9f},  // the pause flag matters only in the gameplay scene
        {4, false, "game", 0.6f},  // two thirds while driving
        {4, true, "game", 0.9f},   // full volume under the pause panel
    };
    for (const Case& c : cases) {
        SoundWorld s;
        s.Load(c.scene);
        // Set after the load, so the next tick has to notice the change without a new scene.
        DataStorage::IsPause = c.paused;
        s.w.world.Tick();
        ASSERT_TRUE(s.sm) << "the manager survives the load";
        EXPECT_EQ(s.music().clip()->name(), c.clip) << "scene " << c.scene;
        EXPECT_NEAR(s.music().volume(), c.volume, 1e-5f) << "scene " << c.scene << " paused " << c.paused;
        EXPECT_TRUE(s.music().isPlaying());
        EXPECT_TRUE(s.music().loop());
    }
    DataStorage::IsPause = false;
}

TEST(SoundManager, AJingleSilencesTheMusicWhichReturnsWhenItEnds) {
    SoundWorld s;
    s.Load(4);
    ASSERT_TRUE(s.music().isPlaying());

    s.sm->PlayLevelFailed();
    // No tick has run since the call, so the jingle itself must stop the music rather than leave
    // it to the next update.
    EXPECT_FALSE(s.music().isPlaying());
    EXPECT_EQ(s.jingles().clip(), s.fail);
    EXPECT_FALSE(s.jingles().loop());
    EXPECT_NEAR(s.jingles().volume(), 0.9f, 1e-5f) << "jingles follow the music volume";
    // A second call while it plays does not restart it.
    s.w.world.Frames(2);
    // After two frames the jingle is past its start, so a restart would show as a smaller time.
    const float at = s.jingles().time();
    s.sm->PlayLevelFailed();
    EXPECT_FLOAT_EQ(s.jingles().time(), at);

    // 0.1 s jingle: silent music while it plays, back on the first frame after.
    int frames = 0;
    // The cap of 50 frames turns a jingle that never ends into a failed check instead of an
    // endless loop. The 0.1 s clip needs about five, two of which have gone.
    while (s.jingles().isPlaying() && frames < 50) {
        EXPECT_FALSE(s.music().isPlaying());
        s.w.world.Tick();
        ++frames;
    }
    EXPECT_LT(frames, 50);
    EXPECT_TRUE(s.music().isPlaying());
    EXPECT_EQ(s.music().clip(), s.gameMusic);

    // Level complete: jingle once and the applause.
    s.sm->CrowdPlay();
    EXPECT_FALSE(s.music().isPlaying());
    EXPECT_EQ(s.jingles().clip(), s.complete);
    EXPECT_TRUE(s.sm->crowdApplauseSource->isPlaying());
    // The applause follows the music volume of 0.9, not the sound volume of 0.5, although it has a
    // source of its own.
    EXPECT_NEAR(s.sm->crowdApplauseSource->volume(), 0.9f, 1e-5f);
}

TEST(SoundManager, CoinCounterLoopsUntilStoppedAndStopLeavesOtherJinglesAlone) {
    SoundWorld s;
    s.Load(4);
    s.sm->PlayCoinCounter();
    // 30 frames are 0.6 s, six times the clip's length, so only a loop can still be playing.
    s.w.world.Frames(30);  // far past the 0.1 s clip
    EXPECT_TRUE(s.jingles().isPlaying());
    EXPECT_FALSE(s.music().isPlaying()) << "a looping coin counter keeps the music silent";
    s.sm->StopCoinCounter();
    EXPECT_FALSE(s.jingles().isPlaying());
    s.w.world.Tick();
    EXPECT_TRUE(s.music().isPlaying());

    s.sm->PlayLevelFailed();
    // Both sounds use the same source, so stopping the counter has to check which clip is on it
    // before it silences anything.
    s.sm->StopCoinCounter();
    EXPECT_TRUE(s.jingles().isPlaying()) << "the level-failed jingle must keep playing";
    EXPECT_EQ(s.jingles().clip(), s.fail);
}

TEST(SoundManager, EffectsTakeTheSoundVolumeAtTheirNextPlay) {
    SoundWorld s;
    s.sm->PlayJumpSound();
    ASSERT_TRUE(s.sm->jumpSource->isPlaying());
    auto first = s.sm->jumpSource->clip();
    // The manager picks one of the two jump clips, and the test accepts either so as not to depend
    // on the choice.
    EXPECT_TRUE(first == s.jumpA || first == s.jumpB);
    EXPECT_FLOAT_EQ(s.sm->jumpSource->volume(), 0.5f);
    // No overlap: a jump while one plays changes nothing.
    s.w.world.Frames(5);
    const float at = s.sm->jumpSource->time();
    s.sm->PlayJumpSound();
    EXPECT_FLOAT_EQ(s.sm->jumpSource->time(), at);

    DataStorage::SoundVolume(0.2f);
    s.sm->PlayWaterSplash();
    EXPECT_TRUE(s.sm->waterSplashSource->isPlaying());
    EXPECT_FLOAT_EQ(s.sm->waterSplashSource->volume(), 0.2f);
}

TEST(SoundManager, CheckPointVoiceFollowsEachChimeOneSecondLater) {
    SoundWorld s;
    AudioSource& cp = *s.sm->checkPointSource;
    s.sm->PlayCheckPointSound();
    EXPECT_EQ(cp.clip(), s.chime);
    // The second chime comes at 0.5 s, while the first voice is still waiting, and must not cancel
    // it. The voices are therefore due at 1.0 s and 1.5 s.
    s.w.world.Frames(25);  // 0.5 s
    s.sm->PlayCheckPointSound();
    EXPECT_EQ(cp.clip(), s.chime);
    // The first voice comes 1 s after the first chime, the second 1 s after the second.
    s.w.world.Frames(25);
    EXPECT_EQ(cp.clip(), s.voice);
    // This reaches 1.4 s, with the first voice about 0.4 s in. Five more frames reach 1.5 s, where
    // the second voice starts from zero and the position falls.
    s.w.world.Frames(20);
    const float before = cp.time();
    s.w.world.Frames(5);
    EXPECT_EQ(cp.clip(), s.voice);
    EXPECT_LT(cp.time(), before) << "the second voice restarts the voice on the same source";
    EXPECT_TRUE(cp.isPlaying());

    // The voice waits in game time: nothing comes while the game is frozen.
    s.sm->PlayCheckPointSound();
    Time::SetTimeScale(0.f);
    s.w.world.Frames(100);
    EXPECT_EQ(cp.clip(), s.chime);
    Time::SetTimeScale(1.f);
    // Game time stood still for the 100 frozen frames, so the whole second is still to wait: 50
    // frames, and one to spare.
    s.w.world.Frames(51);
    EXPECT_EQ(cp.clip(), s.voice);
}

TEST(SoundManager, MissingOneShotClipsAreSilent) {
    SoundWorld s;
    s.sm->ButtonPress();
    s.sm->DestroySound();
    s.sm->carRevPress();
    EXPECT_FALSE(s.sm->SoundSource->isPlaying());
    // Supplying the clip later is enough, since the manager looks at it on each press.
    s.sm->ButtonClip = TestTone(0.2f, "click");
    s.sm->ButtonPress();
    EXPECT_TRUE(s.sm->SoundSource->isPlaying());
    EXPECT_FLOAT_EQ(s.sm->SoundSource->volume(), 0.5f) << "the click source takes the sound volume at creation";
}

TEST(SoundManager, ALaterScenesManagerIsDestroyedAndTheFirstKeepsItsSources) {
    SoundWorld s;
    SoundManager* first = s.sm;
    AudioSource* firstJingles = first->Sound2Source;
    // Registering scene 2 again replaces its empty builder, so loading the menu now creates a
    // rival manager next to the surviving one.
    SceneManager::RegisterScene(2, "MainMenu", [&s] { s.Build(); });
    s.Load(2);
    // One more tick lets the rival's destruction finish before the managers are counted.
    s.w.world.Tick();
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_EQ(Object::FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(first->Sound2Source.get(), firstJingles);
    EXPECT_TRUE(first->MusicSource->isPlaying());
}

TEST(SoundManager, MusicHandlingSetsTheStoredVolumeOrSilence) {
    // Only the music volume is set, to a value other than the default 0.9, so the last check
    // proves that the stored value is restored.
    SoundWorld s(0.7f);
    s.sm->MusicHandling(false);
    EXPECT_FLOAT_EQ(s.music().volume(), 0.f);
    s.sm->MusicHandling(true);
    EXPECT_FLOAT_EQ(s.music().volume(), 0.7f);
}
