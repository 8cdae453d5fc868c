/*
 * Builds the driving scene step by step and hands the objects it makes to the level controller,
 * MainScript, which the later wiring reads back and calls. Order counts: the canvas fills the
 * controller's CanvasObj before panels are looked up in it, and the mixer group exists before the
 * car is routed into it. Pedal presses go to VehicleButtons, while most panel buttons reach the
 * controller or the complete panel through lambdas that hold a Ref and test it at press time. The
 * vehicle package asks about game rules through hooks that look up the current controller on each
 * call.
 */
#include "app/scenes/GamePlayScene.h"

#include <algorithm>
#include <map>

#include "app/level/CourseBuilder.h"
#include "app/level/LevelFile.h"
#include "app/scenes/AutoplayDriver.h"
#include "app/scenes/CompletePanelKickoff.h"
#include "app/scenes/CourseWiring.h"
#include "app/scenes/FinishHold.h"
#include "app/scenes/GamePlayCanvas.h"
#include "app/scenes/LevelStarter.h"
#include "app/scenes/PauseKey.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Content.h"
#include "engine/motion/SmoothFollow.h"
#include "engine/motion/VirtualCamera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sky.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "engine/vehicle/CarBuilder.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleButtons.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleCatalog.h"
#include "engine/vehicle/VehicleSceneManager.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/ads/RateUsManager.h"
#include "game/ads/RewardedVideo.h"
#include "game/ads/showBanner.h"
#include "game/frontend/TopBarHandler.h"
#include "game/level/CashIncrement.h"
#include "game/level/DamageControl.h"
#include "game/level/LevelCompleteUI.h"
#include "game/level/MainScript.h"
#include "game/stunts/SteerHelperCustom.h"
#include "game/progress/DataStorage.h"

namespace {

// Three slots per mode block of ten: stunt 0–9, short stunt 10–19, drag 20–29.
constexpr int kLevelSlots = 30;

// One look per environment, in the order the environment screen lists them.
std::vector<SkyLook> EnvironmentLooks() { return {Sky::ClearDay(), Sky::DeepSpace(), Sky::DesertDusk()}; }

// A hold-to-drive pad: pressed while a finger (or the mouse) is down on it.
void BindPedal(Button* pad, VehicleButtons* buttons, const char* name) {
    // A canvas may lack this pad; the control is then left unbound and the build goes on.
    if (!pad) return;
    auto* trigger = pad->gameObject()->AddComponent<EventTrigger>();
    Ref<VehicleButtons> target = buttons;
    // Both listeners outlive this call, so they keep their own copy of the name instead of the
    // caller's pointer.
    std::string button = name;
    trigger->AddListener(EventTriggerType::PointerDown, [target, button](const PointerEventData&) {
        if (target) target->Press(button, true);
    });
    // Release must send the same name as the press. Without this half the button would stay down
    // in VehicleButtons after the finger lifts.
    trigger->AddListener(EventTriggerType::PointerUp, [target, button](const PointerEventData&) {
        if (target) target->Press(button, false);
    });
}

// Takes a null button quietly, so callers can pass optional canvas buttons straight from get().
void OnClick(Button* b, std::function<void()> fn) {
    if (b) b->onClick.AddListener(std::move(fn));
}

// A rewarded-video button: the press asks for a video, the earned reward runs `grant`.
RewardedVideo* BindRewardedVideo(Button* watch, GameObject* noVideo, std::function<void()> grant) {
    // A missing button gives null, so a caller that wants to add more listeners to the result has
    // to test it first, as the double-reward binding does.
    if (!watch) return nullptr;
    auto* video = watch->gameObject()->AddComponent<RewardedVideo>();
    video->NoVideo = noVideo;
    Ref<RewardedVideo> v = video;
    watch->onClick.AddListener([v] {
        if (v) v->showRewardedVideo();
    });
    // The grant hangs on the video's reward event and not on the click, so a press that earns no
    // reward runs none of it.
    video->AfterRewardVideo.AddListener(std::move(grant));
    return video;
}

// The chosen car, or the first of the catalog (stock tuning when the catalog is missing).
VehicleDefinition ChosenVehicle() {
    // Filled in before the catalog is loaded, so the early return for a missing or empty catalog
    // still yields a definition with an id and a name.
    VehicleDefinition fallback;
    fallback.id = "stock";
    fallback.name = "Car";
    auto catalog = VehicleCatalog::LoadContent();
    if (!catalog || catalog->count() == 0) return fallback;
    const int wanted = DataStorage::CurrentVehicle();
    // The stored choice can point outside the catalog. With 5 cars, 3 stays 3, while 7 or -1
    // becomes 0 and the warning below names the car driven instead.
    const int index = wanted >= 0 && wanted < catalog->count() ? wanted : 0;
    if (index != wanted)
        Log::Warning("Vehicle " + std::to_string(wanted) + " is not in the catalog; driving " +
                     catalog->At(index)->id);
    // Returned by value, so the caller's definition does not depend on the local catalog handle.
    return *catalog->At(index);
}

}  // namespace

// Runs on each scene build; assigning again just replaces the hooks with equal ones. They capture
// nothing, so none of them holds on to an object of an earlier scene.
void InstallVehicleHooks() {
    auto& vs = VehicleSettings::Instance();
    vs.jumpInProgress = [] {
        // Looked up on each call because a reload of the scene brings a new controller. Between
        // scenes there may be none, and the answer is then false.
        MainScript* main = MainScript::Instance();
        return main && main->IsJumping;
    };
    vs.brakeZoneActive = [] { return DataStorage::InBrakezone; };
    vs.storedAudioVolume = [] { return DataStorage::SoundVolume(); };
    // The player's car fills the speed bar: full at 220 km/h.
    vs.onSpeedStep = [](CarController& car, float kmh) {
        MainScript* main = MainScript::Instance();
        // Steps from a car other than the active player vehicle are dropped, otherwise several
        // cars would write to the same bar.
        if (!main || VehicleSceneManager::Instance().activePlayerVehicle() != &car) return;
        // At 110 km/h the bar is half full (110 / 220 = 0.5); at 264 km/h the ratio is 1.2 and the
        // clamp holds it at 1.
        if (Image* bar = main->CanvasObj.SpeedBar.get()) bar->fillAmount = Mathf::Clamp01(kmh / 220.f);
    };
}

void RegisterGamePlayScene(GamePlaySceneOptions options) {
    // The options are copied into the builder, so each later load of scene 4, a restart included,
    // builds with the same settings.
    SceneManager::RegisterScene(4, "GamePlay", [options] { BuildGamePlayScene(options); });
}

void BuildGamePlayScene(const GamePlaySceneOptions& options) {
    // Stays alive until the function returns, so the canvas builder, which must be called inside a
    // build, and the extend callback at the end both run within it.
    BuildScope build;
    InstallVehicleHooks();
    // Comes before RegisterPlayerVehicle further down, so the reset cannot undo this visit's
    // registration.
    VehicleSceneManager::Instance().Reset();

    // --- Light and sky ---------------------------------------------------------------------------
    RenderSettings::Reset();
    GameObject* sunGo = GameObject::Create("Sun");
    Light* sun = sunGo->AddComponent<Light>();
    const auto looks = EnvironmentLooks();
    // Keeps a stored environment inside the list: with three looks, 5 becomes 2 and -1 becomes 0.
    const int env = std::clamp(DataStorage::Current_Env(), 0, static_cast<int>(looks.size()) - 1);
    Sky::Apply(looks[env], sun);

    // --- The level controller and the canvas ---------------------------------------------------------
    GameObject* mainGo = GameObject::Create("MainScript");
    auto* main = mainGo->AddComponent<MainScript>();
    main->IsNewSetting = true;
    // Same order as the looks above, so one environment number picks the same sky in both lists.
    for (const SkyLook& look : looks) main->SkyBox.push_back(Sky::CreateMaterial(look));

    GamePlayCanvas canvas = BuildGamePlayCanvas();
    // Has to precede the wiring below, which finds its panels through main->CanvasObj. The
    // countdown sounds are then appended to the controller's object, not to canvas.ui.
    main->CanvasObj = canvas.ui;
    main->SpeedText = canvas.speedText;
    main->CountDownTimerText = canvas.countDownText;
    {
        // Sounds 2 and 1 of the countdown tick; sound 0 is the "GO !!!".
        GameObject* sounds = GameObject::Create("CountDownSounds", mainGo->transform());
        // List position is the sound number: the rev lands at 0 and the two clicks at 1 and 2, so
        // reordering this array changes which step plays what.
        const char* clips[] = {"audio/car_rev.wav", "audio/click.wav", "audio/click.wav"};
        for (const char* clip : clips) {
            auto* a = sounds->AddComponent<AudioSource>();
            // Keeps the three sources from sounding together as the scene starts.
            a->SetPlayOnAwake(false);
            a->SetClip(AudioClip::LoadContent(clip));
            main->CanvasObj.countDownAudioList.emplace_back(a);
        }
    }

    // --- Every authored level, hidden until the controller keeps the played one -------------------------
    GameObject* levelsRoot = GameObject::Create("Levels");
    main->Environment = levelsRoot;
    // Sized to 30 up front, so a slot such as 14 (second block, fifth level) is in range even when
    // fewer level files are found.
    main->GameThings.resize(kLevelSlots);
    std::map<std::string, std::vector<DrivingLinePoint>> lines;
    for (const LevelFile& level : LevelFile::LoadAll(Content::Path("levels"))) {
        CourseBuildOptions o;
        o.parent = levelsRoot->transform();
        // Each course is built inactive; otherwise all the levels would stand in the scene
        // together before the controller has picked one.
        o.active = false;
        BuiltCourse course = CourseBuilder::Build(level, o);
        WireCourse(level, course, canvas.distanceBar.get());
        main->GameThingsItems.push_back(course.data);
        // Keyed by level ID, so a second file with the same ID replaces the first one's line. The
        // map is handed on only when autoplay is set.
        lines[level.levelID] = course.drivingLine;
    }

    // --- Boarding rig stand-ins: the rig the setup moves to the start, its camera, the skip button ----------
    main->SelectionSystem = GameObject::Create("SelectionSystem");
    GameObject* selectionCamera = GameObject::Create("SelectionCameraHolder", main->SelectionSystem->transform());
    selectionCamera->SetActive(false);
    main->SelectionCameraHolder = selectionCamera;
    GameObject* skip = GameObject::Create("SkipButton", canvas.canvas->transform());
    skip->SetActive(false);
    main->skipBtn = skip;

    // --- Engine sound mixer -------------------------------------------------------------------------------
    main->engineAudioMixer = AudioMixer::Create("GamePlayMixer");
    main->engineGroup = main->engineAudioMixer->AddGroup("Engine");
    main->engineAudioMixer->ExposeVolume("engineVol", main->engineGroup);

    // --- The car ----------------------------------------------------------------------------------------
    const VehicleDefinition vehicle = ChosenVehicle();
    CarBuildOptions carOptions;
    // A definition without a display name is built under its id, so the car object still has a
    // name.
    carOptions.name = vehicle.name.empty() ? vehicle.id : vehicle.name;
    // Far below everything until the starter stands it on the played level's start.
    carOptions.position = {0, -500, 0};
    CarController* car = CarBuilder::Build(vehicle, carOptions);
    // The course's volumes react to the player's car.
    car->gameObject()->SetTag("Player");
    car->SetAudioMixerGroup(main->engineGroup);
    main->Player = car->gameObject();
    main->PlayerRigidBody = car->GetComponent<Rigidbody>();
    main->currentCarController = car;
    // The speed-bar hook compares each stepping car with the manager's active player vehicle, so
    // the car has to be registered for the bar to move.
    VehicleSceneManager::Instance().RegisterPlayerVehicle(car);

    // --- Cameras ------------------------------------------------------------------------------------------
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 60.f;
    cam->farClipPlane = 1200.f;
    camGo->AddComponent<AudioListener>();
    auto* chase = camGo->AddComponent<VehicleCamera>();
    chase->SetTarget(car);
    chase->TPSDistance = 7.5f;
    chase->TPSHeight = 2.8f;
    // The secondary follow camera: off unless a sequence needs a softer chase.
    auto* follow = camGo->AddComponent<SmoothFollow>();
    follow->target = car->transform();
    follow->distance = 7.5f;
    follow->height = 3.f;
    // Both followers sit on the same camera object. Enabling this one while the chase camera runs
    // would have two components steering one transform.
    follow->SetEnabled(false);
    main->Mcamera = camGo;
    main->carCamera = chase;
    main->smooth_cam = follow;
    main->OriginalCamera = camGo->transform();
    // The original and the jump camera are the same transform here, so switching between these two
    // fields stays on the main camera.
    main->jumpCamera = camGo->transform();
    // Builds two alike cameras that start inactive; the name then decides which controller field
    // gets which. It is compared as a std::string because comparing the raw pointers would compare
    // addresses, not text.
    for (const char* name : {"EffectsCam", "FalseCam"}) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<Camera>()->depth = 2.f;
        auto* vcam = go->AddComponent<VirtualCamera>();
        go->SetActive(false);
        (std::string(name) == "EffectsCam" ? main->EffectsCam : main->FalseCam) = vcam;
    }
    main->SwitchHelper = GameObject::Create("SwitchHelper", canvas.canvas->transform());
    main->SwitchHelper->SetActive(false);

    // --- Controls -----------------------------------------------------------------------------------------
    auto* buttons = canvas.canvas->gameObject()->AddComponent<VehicleButtons>();
    BindPedal(canvas.gas.get(), buttons, "Gas");
    BindPedal(canvas.brake.get(), buttons, "Brake");
    BindPedal(canvas.left.get(), buttons, "Left");
    BindPedal(canvas.right.get(), buttons, "Right");
    BindPedal(canvas.handbrake.get(), buttons, "Handbrake");
    Ref<MainScript> m = main;
    OnClick(canvas.pause.get(), [m] { PauseLevel(m.get()); });
    OnClick(canvas.pauseResume.get(), [m] {
        if (m) m->ResumeButton(0);
    });
    OnClick(canvas.pauseRestart.get(), [] {
        // The pause set the time scale to 0. Without this the new visit would start frozen, and
        // its countdown, which waits in game time, would never advance.
        Time::SetTimeScale(1.f);
        SceneManager::LoadScene(4);
    });
    OnClick(canvas.pauseHome.get(), [] {
        // Leaving for the menu needs the same reset, or the stopped clock would carry over into
        // scene 2.
        Time::SetTimeScale(1.f);
        SceneManager::LoadScene(2);
    });
    // Each handler captures its own copy of i, so slot 2 calls CarControl(2) whatever the loop
    // does afterwards. Empty slots are skipped by OnClick.
    for (int i = 0; i < static_cast<int>(canvas.ui.VehicleInput.size()); ++i)
        OnClick(canvas.ui.VehicleInput[i].get(), [m, i] {
            if (m) m->CarControl(i);
        });

    // --- Revival offers: a rewarded video grants, "No thanks" declines -------------------------------------
    GameObject* noVideo = main->CanvasObj.NoVideo.get();
    // The three offers differ in the controller method they end in: respawn, health or time. They
    // share one "no video" object, which may be null.
    BindRewardedVideo(canvas.respawnOffer.watch.get(), noVideo, [m] {
        if (m) m->ReSpawnAfterVideo();
    });
    BindRewardedVideo(canvas.healthOffer.watch.get(), noVideo, [m] {
        if (m) m->ReHealthAfterVideo();
    });
    BindRewardedVideo(canvas.timeOffer.watch.get(), noVideo, [m] {
        if (m) m->GetMoreTime();
    });
    OnClick(canvas.respawnOffer.decline.get(), [m] {
        if (m) m->RespawnWatchVideoClose();
    });
    OnClick(canvas.healthOffer.decline.get(), [m] {
        if (m) m->ReHealthWatchVideoClose();
    });
    OnClick(canvas.timeOffer.decline.get(), [m] {
        if (m) m->WatchVideoClose();
    });
    // The failure panel brings its interstitial along.
    if (GameObject* failPanel = main->CanvasObj.LevelFailScreen.get())
        failPanel->AddComponent<showBanner>()->WhenEnable.AddListener([m] {
            if (m) m->levelFailedAd();
        });
    // Unlike the pause panel's exits, which load a scene directly, the failure panel's leave
    // through the controller's own restart and home methods.
    OnClick(canvas.failRestart.get(), [m] {
        if (m) m->RestartButton(0);
    });
    OnClick(canvas.failHome.get(), [m] {
        if (m) m->HomeButton(0);
    });
    // Hard knocks cost health; a car too long in the air asks for a revival.
    car->gameObject()->AddComponent<DamageControl>();
    car->gameObject()->AddComponent<SteerHelperCustom>();

    // --- The complete panel and its after-level sequence ----------------------------------------------------
    if (GameObject* panel = main->CanvasObj.LevelCompleteScreen.get()) {
        auto* complete = panel->AddComponent<LevelCompleteUI>();
        complete->CompleteScreen = canvas.completeCard;
        complete->DoubleReward = main->CanvasObj.DoubleReward;
        complete->Buttons = canvas.completeButtons;
        complete->InnerPanel = canvas.completeCard;
        // Beside the rectangle banner (bottom left) when one shows, in the middle otherwise.
        GameObject* left = GameObject::Create("Panel_Position_Left", panel->transform());
        // Despite its name this spot lies at x = +260, shifted away from the banner on the left.
        left->transform()->SetLocalPosition({260, 0, 0});
        GameObject* middle = GameObject::Create("Panel_Position_Middle", panel->transform());
        complete->Panel_Position_Left = left->transform();
        complete->Panel_Position_Middle = middle->transform();
        panel->AddComponent<CompletePanelKickoff>()->panel = complete;
        for (Text* label : {main->CanvasObj.CashText.get(), main->CanvasObj.TotalCash.get()})
            if (label) label->gameObject()->AddComponent<CashIncrement>();
        Ref<LevelCompleteUI> ui = complete;
        OnClick(canvas.doubleRewardSkip.get(), [ui] {
            if (ui) ui->DoubleNoThanks();
        });
        // When the reward is earned the controller is told first, then the panel closes the video
        // step and moves on. The result is tested because a missing watch button gives null.
        if (RewardedVideo* video = BindRewardedVideo(canvas.doubleRewardWatch.get(), noVideo, [m, ui] {
                if (m) m->DoubleReward();
                if (ui) {
                    ui->RewardedProcessComplete();
                    ui->OpenDoubleReward();
                }
            }))
            video->WhenRewardVideoOpen.AddListener([ui] {
                if (ui) ui->SetIsVideoOpen();
            });
        // The texts are handed to ButtonPress exactly as spelled, "ReStart" with its capital S
        // too, so they must match what that method expects.
        for (auto [button, name] : {std::pair{canvas.completeNext.get(), "Next"},
                                    std::pair{canvas.completeRestart.get(), "ReStart"},
                                    std::pair{canvas.completeHome.get(), "Home"}})
            OnClick(button, [ui, exit = std::string(name)] {
                if (ui) ui->ButtonPress(exit);
            });
    }
    for (Button* home : {canvas.stuntModeCompleteHome.get(), canvas.allLevelCompleteHome.get()})
        OnClick(home, [m] {
            if (m) m->HomeButton(0);
        });

    // --- Rate panel: a good rating asks for a store review, a low one or "later" goes on ---------------------
    auto* rate = canvas.canvas->gameObject()->AddComponent<RateUsManager>();
    rate->RateUsPanel = main->CanvasObj.RateUsScreen;
    Ref<RateUsManager> r = rate;
    OnClick(canvas.rateYes.get(), [r] {
        if (r) r->StarClicked(5);
    });
    OnClick(canvas.rateLater.get(), [r] {
        if (r) r->StarClicked(0);
    });

    // The black cover the result panels come in behind.
    if (!TopBarHandler::Instance) {
        GameObject* bar = GameObject::Create("TopBar");
        Object::DontDestroyOnLoad(bar);
        Canvas* cover = UI::CreateCanvas("TopBarCanvas", 50, RenderMode::ScreenSpaceOverlay, bar->transform());
        Image* black = UI::CreateImage("BlackPanel", cover->transform(), Color::black());
        black->GetComponent<RectTransform>()->Stretch();
        // Starts hidden, since a stretched black image left active would cover the whole screen.
        black->gameObject()->SetActive(false);
        bar->AddComponent<TopBarHandler>()->BlackPanel = black->gameObject();
    }

    // --- The visit's start and the finish -----------------------------------------------------------------
    auto* starter = mainGo->AddComponent<LevelStarter>();
    starter->car = car;
    mainGo->AddComponent<PauseKey>();
    auto* hold = mainGo->AddComponent<FinishHold>();
    hold->car = car;

    // Autoplay adds a pilot on the car and a driver beside the controller. The driver gets the
    // lines by move, so nothing after this block may read them.
    if (options.autoplay) {
        auto* pilot = car->gameObject()->AddComponent<Autopilot>();
        pilot->car = car;
        pilot->buttons = buttons;
        auto* driver = mainGo->AddComponent<AutoplayDriver>();
        driver->autopilot = pilot;
        driver->canvas = canvas;
        driver->lines = std::move(lines);
        driver->acceptOffers = options.acceptOffers;
    }

    // Runs last so the callback sees the finished scene. The test matters because calling an empty
    // std::function throws.
    if (options.extend) options.extend(*main, *car, canvas);
}
