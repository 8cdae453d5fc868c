/*
 * Builds the world that the level tests run in. The constructor first clears the global state left
 * by an earlier test, then starts the fake services, fills the remote configuration, and creates
 * the level controller with its canvas, levels and car. A test steers this through Options:
 * `tweak` edits the configuration before the controller exists, and `scene` adds to the finished
 * scene. Afterwards it works with the public pointers, moves the car and advances `w`.
 */
#pragma once
// A small gameplay scene for the level tests: a level controller with a canvas
// record of plain objects, three authored levels in a 30-slot list, a sky per
// environment, a start rig, a body tagged "Player", and the services behind the
// ad and analytics facades (fakes, so tests read what was asked of them).
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManagerWrapper.h"
#include "game/ads/FbAnalytics.h"
#include "game/config/RemoteDataHandler.h"
#include "game/level/MainScript.h"
#include "game/level/TimeSystem.h"
#include "game/progress/DataStorage.h"
#include "services/FakeAdNetwork.h"
#include "services/GameServices.h"
#include "services/MemoryAnalyticsService.h"
#include "support/TestWorld.h"

// The slots the built-in record gives: "Level_k" in slot k - 1, "Level_k_GT" in slot 19 + k.
inline void IdentitySlots(JsonGameData& d) {
    int* plain[] = {&d.Level_1,  &d.Level_2,  &d.Level_3,  &d.Level_4,  &d.Level_5,  &d.Level_6,  &d.Level_7,
                    &d.Level_8,  &d.Level_9,  &d.Level_10, &d.Level_11, &d.Level_12, &d.Level_13, &d.Level_14,
                    &d.Level_15, &d.Level_16, &d.Level_17, &d.Level_18, &d.Level_19, &d.Level_20};
    // The array index is the slot, so "Level_13" gets slot 12.
    for (int k = 0; k < 20; ++k) *plain[k] = k;
    int* gt[] = {&d.Level_1_GT, &d.Level_2_GT, &d.Level_3_GT, &d.Level_4_GT, &d.Level_5_GT,
                 &d.Level_6_GT, &d.Level_7_GT, &d.Level_8_GT, &d.Level_9_GT, &d.Level_10_GT};
    // The second group starts where the first ends: "Level_1_GT" gets 20 and "Level_10_GT" gets
    // 29, the last index of the thirty-entry scene list.
    for (int k = 0; k < 10; ++k) *gt[k] = 20 + k;
}

// Members are destroyed in reverse order, so `services` goes before the `fakes` it was started
// with, and `w` goes last. Keep that order when adding members.
struct LevelWorld {
    TestWorld w;
    AudioSystem audio{std::make_unique<NullAudioBackend>()};
    PhysicsWorld physics;
    GameServices::Fakes fakes;
    std::unique_ptr<GameServices> services;

    // Plain pointers to objects created during construction; this struct doesn't delete them.
    MainScript* main = nullptr;
    RemoteDataHandler* config = nullptr;
    GameObject* player = nullptr;
    Rigidbody* body = nullptr;
    // The authored levels by identifier, with their roots and start points.
    struct Authored {
        std::string id;
        Ref<GameObject> root;
        Ref<GameObject> cut;
        Ref<Transform> start;
    };
    std::vector<Authored> levels;

    // `slot` in the given mode and environment, with the built-in slots unless `tweak` changes them.
    struct Options {
        int mode = 0;
        int slot = 0;
        int env = 0;
        bool newSetting = true;
        int drivingInput = 0;
        // Runs after the built-in slots and the default respawn policy are in place, so what it
        // sets wins.
        std::function<void(JsonGameData&)> tweak;
        std::function<void(MainScript&)> scene;  // more scene data before the build closes
    };

    // The extra int does nothing but tell the private constructor, which does the building, apart
    // from this one.
    explicit LevelWorld(const Options& o) : LevelWorld(o, 0) {}
    LevelWorld() : LevelWorld(Options{}) {}

    // The canvas record's objects, by field.
    GameObject* screen(Ref<GameObject> UIObj::*field) { return (main->CanvasObj.*field).get(); }

    // Moves the player body to `p` (the physics step picks the move up).
    void MoveTo(Vector3 p) { player->transform()->SetPosition(p); }

    // Finds an authored level by identifier, or gives nullptr for an unknown one. The pointer
    // stays good as long as nobody adds to `levels`, which only the constructor does here.
    Authored* Level(const std::string& id) {
        for (auto& l : levels)
            if (l.id == id) return &l;
        return nullptr;
    }

private:
    LevelWorld(const Options& o, int) {
        // Preferences, DataStorage, the clock and the analytics facade are static and outlive a
        // world. They are cleared before the options are stored, as clearing afterwards would wipe
        // the chosen slot and mode. For the same reason a test has to store its own values after
        // construction.
        PlayerPrefs::DeleteAll();
        DataStorage::ResetAll();
        DataStorage::current_level = o.slot;
        DataStorage::CurrentMode(o.mode);
        DataStorage::Current_Env(o.env);
        DataStorage::DrivingSelection(o.drivingInput);
        DataStorage::MusicVolume(1.f);
        DataStorage::SoundVolume(1.f);
        TimeSystem::Reset();
        FbAnalytics::ResetForTests();
        DeploymentSettings settings;
        // Recognisable names, because the fake network records them with its calls, as in
        // "HideBanner(banner)".
        settings.bannerId = "banner";
        settings.interstitialId = "inter";
        settings.rewardedId = "rewarded";
        services = GameServices::StartWithFakes(&fakes, settings);
        // The boot scene started analytics long before the level.
        fakes.analytics->SetAnalyticsCollectionEnabled(true);

        // Stays open until the constructor returns, so the `scene` hook at the end still belongs
        // to the build.
        BuildScope build;
        auto* fb = GameObject::Create("FbAnalytics")->AddComponent<FbAnalytics>();
        // Set by hand here, as is InitSucceded below, so the facades count as initialised from the
        // start and tests need not wait for it.
        fb->analyticsInitialized = true;
        auto* ads = GameObject::Create("AdsManager")->AddComponent<AdsManagerWrapper>();
        ads->ApplySettings(settings);
        ads->InitSucceded = true;
        config = GameObject::Create("RemoteData")->AddComponent<RemoteDataHandler>();
        IdentitySlots(config->m_JsonData);
        // The default policy gives one free respawn on a fall and offers a video after that; tests
        // of the other policies override it through `tweak`.
        config->m_JsonData.totalSpwanChance = 2;
        if (o.tweak) o.tweak(config->m_JsonData);

        GameObject* go = GameObject::Create("MainScript");
        main = go->AddComponent<MainScript>();
        main->IsNewSetting = o.newSetting;
        BuildCanvas();

        // Three authored levels, listed in the scene in their built-in slots.
        main->GameThings.resize(30);
        // These identifiers belong to slots 0, 1, 12 and 20. Tests that play another slot move
        // "Level_2" there through the configuration.
        const char* ids[] = {"Level_1", "Level_2", "Level_13", "Level_1_GT"};
        for (const char* id : ids) {
            Authored a{id, GameObject::Create(id), nullptr, nullptr};
            a.cut = GameObject::Create(std::string(id) + "_Cut");
            a.cut->SetActive(false);
            a.start = GameObject::Create("Start", a.root->transform())->transform();
            // The size is read before the level is added, so the start points lie at x = 0, 100,
            // 200 and 300, far enough apart to tell which level was entered.
            a.start->SetPosition({static_cast<float>(levels.size()) * 100.f, 1.f, 0.f});
            a.start->SetRotation(Quaternion::Euler(0, 90, 0));
            levels.push_back(a);
            LevelData d;
            d.Name = id;
            d.levelID = id;
            d.Obj = a.root;
            d.CutScene = a.cut;
            d.StartingPosition = a.start;
            d.RewardCash = 100;
            // Levels are listed twice: here in order of creation, and in GameThings at the index
            // of their slot, where the other entries stay empty.
            main->GameThingsItems.push_back(d);
            // Uses the built-in slots and not the tweaked configuration. If a test moves "Level_2"
            // to slot 5, the scene still lists it at index 1, as an authored scene would, and only
            // the configuration says otherwise.
            if (auto slot = IdentityData().LevelSlot(id)) main->GameThings[*slot] = d;
        }

        for (Color c : {Color::red(), Color::blue(), Color::green()})
            main->SkyBox.push_back(Material::Create("Skybox/Gradient", c));
        main->SelectionSystem = GameObject::Create("SelectionSystem");
        main->SelectionCameraHolder = GameObject::Create("SelectionCameraHolder");
        main->SelectionCameraHolder->SetActive(false);
        main->skipBtn = GameObject::Create("Skip");

        player = GameObject::Create("Car");
        player->SetTag("Player");
        // High above and well away from the start points, so a car found at a start point must
        // have been put there.
        player->transform()->SetPosition({0, 50, -500});
        player->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
        body = player->AddComponent<Rigidbody>();
        // Without gravity the car stays where a test puts it, however long the test lets time run.
        body->SetUseGravity(false);
        main->Player = player;
        // Comes last because a hook may need the finished scene; the failure tests, for instance,
        // add a component to `Player`.
        if (o.scene) o.scene(*main);
    }

    // A fresh record on each call, so changes made by `tweak` can't reach it.
    static JsonGameData IdentityData() {
        JsonGameData d;
        IdentitySlots(d);
        return d;
    }

    void BuildCanvas() {
        UIObj& ui = main->CanvasObj;
        GameObject* canvas = GameObject::Create("Canvas");
        // Makes a named child of the canvas, active unless told otherwise. The components added to
        // these objects below become the record's images, texts, buttons and sounds.
        auto panel = [&](const char* name, bool active = true) {
            GameObject* p = GameObject::Create(name, canvas->transform());
            p->SetActive(active);
            return p;
        };
        ui.GamePlayScreen = panel("GamePlayScreen");
        ui.PauseScreen = panel("PauseScreen", false);
        ui.ParkingUI_ = panel("ParkingUI");
        ui.canvas2 = panel("canvas2");
        ui.ResumeCount = panel("ResumeCount");
        // The revival offers, the failure panel and its three hints start hidden.
        ui.WatchVideoScreen = panel("WatchVideoScreen", false);
        ui.ReSpawnByVideoScreen = panel("ReSpawnByVideoScreen", false);
        ui.HealthVideo = panel("HealthVideo", false);
        ui.LevelFailScreen = panel("LevelFailScreen", false);
        // The order matters, since tests address the hints by index: 0 for time up, 1 for low
        // health, 2 for a fall.
        for (const char* name : {"HintTimeUp", "HintLowHealth", "HintOnFall"}) ui.failGuid.push_back(panel(name, false));
        ui.HealthBar = panel("HealthBar")->AddComponent<Image>();
        ui.NoVideo = panel("NoVideo", false);
        ui.checkPointParticles = panel("CheckPointParticles", false);
        ui.TimeText = panel("Time")->AddComponent<Text>();
        ui.LCTimeText = panel("LCTime")->AddComponent<Text>();
        for (const char* name : {"Touch", "Wheel", "Tilt"})
            ui.VehicleInput.push_back(panel(name)->AddComponent<Button>());
        ui.watchRewardedVideoButton = panel("MoreTimeVideo")->AddComponent<Button>();
        for (const char* name : {"Go", "One", "Two"}) {
            auto* a = panel(name)->AddComponent<AudioSource>();
            // Keeps the countdown sounds silent until something plays them; otherwise they would
            // start along with the scene.
            a->SetPlayOnAwake(false);
            a->SetClip(AudioClip::FromSamples(name, std::vector<float>(50, 0.1f), 1, 100));
            ui.countDownAudioList.push_back(a);
        }
        main->SpeedText = panel("Speed")->AddComponent<Text>();
        main->SpeedText->text = "--";
        main->CountDownTimerText = panel("CountDown")->AddComponent<Text>();
    }
};
