/*
 * Drives one visit to a level, from choosing the slot to leaving the scene. Awake places the
 * levels and settles current_level, Start and SetupGame prepare the chosen slot, and the countdown
 * starts the drive. During the drive a fall, empty health or spent time can open an offer that
 * freezes the car and stops the clock; a grant resumes the drive, while a decline ends in
 * OnLevelFail. Level_Fail is taken back by a grant, whereas visitFailed_ stays set.
 * OnLevelComplete pays the reward and opens a panel whose buttons lead to the scene loads at the
 * end.
 */
#include "game/level/MainScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSettings.h"
#include "engine/vehicle/CarController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleSettings.h"
#include "engine/vehicle/CarController.h"
#include "game/ads/AdsManagerWrapper.h"
#include "game/ads/FbAnalytics.h"
#include "game/ads/PluginsInitialization.h"
#include "game/audio/SoundManager.h"
#include "game/config/RemoteDataHandler.h"
#include "game/frontend/TopBarHandler.h"
#include "game/level/CashIncrement.h"
#include "game/level/FinishTrigger.h"
#include "game/level/TimeSystem.h"
#include "game/progress/DataStorage.h"

namespace {

// Slot divided by this gives the mode block: slots 0 to 9 are block 0, 10 to 19 block 1, 20 to 29
// block 2.
constexpr int kSlotsPerMode = 10;

void SetActive(GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

void LogEvent(const std::string& name) {
    if (auto* fb = FbAnalytics::Instance()) fb->LogEvent(name);
}

AdsManagerWrapper* Ads() { return AdsManagerWrapper::Instance.get(); }

}  // namespace

MainScript* MainScript::Instance() {
    // Searches the scene only when the cached reference is empty, so the first caller may come
    // before Awake. The result is null when the scene has no MainScript.
    if (!instance) instance = Object::FindObjectOfType<MainScript>();
    return instance.get();
}

// --- Setup ---------------------------------------------------------------------------------------

void MainScript::Awake() {
    if (auto* ads = Ads()) ads->HideBanner();
    if (Testing) DataStorage::current_level = TestLevelId;
    // Must run before the slot check below: it can put a level into a slot that was empty until
    // now.
    DoneLevel();
    VehicleSettings::Instance().controllerType = VehicleControllerType::Mobile;

    // The slots come from remote data and the played slot from the menu; a slot
    // with no level must not stop the scene. The player gets the nearest level
    // that exists (same mode first) and the log says which.
    const int wanted = DataStorage::current_level;
    if (!IsPlayableSlot(wanted)) {
        const int nearest = NearestPlayableSlot(wanted);
        if (nearest < 0) {
            Log::Error("Level slot " + std::to_string(wanted) + " has no level and no slot of the " +
                       std::to_string(GameThings.size()) + " in the level list has one");
        } else {
            Log::Warning("Level slot " + std::to_string(wanted) + " has no level; playing slot " +
                         std::to_string(nearest) + " instead");
            // Changing current_level itself keeps later readers, from Start to the events and
            // NextLevelButton, on the slot that is really played.
            DataStorage::current_level = nearest;
        }
    }
}

void MainScript::DoneLevel() {
    // SetAllLevels reads the same list by index, so the list is emptied only after the loop.
    // GameThings holds copies of the placed levels by then.
    for (const LevelData& item : GameThingsItems) SetAllLevels(item.levelID);
    GameThingsItems.clear();
    GameThingsItems.shrink_to_fit();
}

void MainScript::SetAllLevels(const std::string& levelId) {
    JsonGameData* config = RemoteDataHandler::Instance ? &RemoteDataHandler::Instance->m_JsonData : nullptr;
    // Without a configuration, or with no slot given for this level, the scene's own placement
    // stands.
    if (!config) return;
    const std::optional<int> slot = config->LevelSlot(levelId);
    if (!slot) return;
    const int index = ItemIndex(levelId);
    if (index < 0) return;
    // A configured slot outside the list would place the level nowhere a
    // player can reach; it keeps its scene slot (if it has one) instead.
    if (*slot < 0 || *slot >= static_cast<int>(GameThings.size())) {
        Log::Warning(levelId + " is configured for slot " + std::to_string(*slot) + ", outside the " +
                     std::to_string(GameThings.size()) + " level slots; it is not placed");
        return;
    }
    // Overwrites what the slot held; the level's former slot is not cleared, so one level can sit
    // in two slots.
    GameThings[*slot] = GameThingsItems[index];
}

int MainScript::ItemIndex(const std::string& levelName) const {
    for (size_t i = 0; i < GameThingsItems.size(); ++i)
        if (GameThingsItems[i].levelID == levelName) return static_cast<int>(i);
    return -1;
}

int MainScript::PlayedSlot() const { return DataStorage::current_level; }

std::string MainScript::PlayedLevelID() const {
    const int s = PlayedSlot();
    return s >= 0 && s < static_cast<int>(GameThings.size()) ? GameThings[s].levelID : std::string();
}

bool MainScript::IsPlayableSlot(int slot) const {
    // The root object decides: a slot in range whose Obj is empty or destroyed is not playable.
    return slot >= 0 && slot < static_cast<int>(GameThings.size()) && GameThings[slot].Obj;
}

int MainScript::NearestPlayableSlot(int slot) const {
    int best = -1;
    auto rank = [slot](int s) {
        // Pairs compare mode first, then distance: for wanted slot 12 with 9 and 17 playable, 17
        // ranks (false, 5) and beats 9 at (true, 3). A negative slot belongs to no mode; integer
        // division would turn -3 into block 0.
        const bool otherMode = slot < 0 || s / kSlotsPerMode != slot / kSlotsPerMode;
        return std::pair{otherMode, std::abs(s - slot)};
    };
    // The strict comparison keeps the lower slot on a tie, so 11 wins over 13 when 12 is wanted.
    // With nothing playable, best stays -1.
    for (int s = 0; s < static_cast<int>(GameThings.size()); ++s)
        if (IsPlayableSlot(s) && (best < 0 || rank(s) < rank(best))) best = s;
    return best;
}

void MainScript::Start() {
    Time::SetTimeScale(1.f);
    // A static flag outlives the scene, so a finish in the last visit would otherwise still count
    // here and JumpAction would leave its cameras on.
    FinishTrigger::FinishLineCrossed = false;
    SpeedAllowed = false;
    if (auto* ads = Ads()) ads->ShowSmartBanner();
    PlayerPrefs::SetInt("Start_From_Level_Selection", 1);
    if (RemoteDataHandler::Instance) totalSpwanChance = RemoteDataHandler::Instance->m_JsonData.totalSpwanChance;

    // SetupGame does the full preparation and destroys the unused levels; the path below only
    // switches the roots.
    if (IsNewSetting) {
        SetupGame();
        return;
    }
    const int played = PlayedSlot();
    for (int j = 0; j < static_cast<int>(GameThings.size()); ++j)
        if (GameObject* root = GameThings[j].Obj) root->SetActive(j == played);
    // Needed when one root sits in two slots: with slot 3 played and the same root in slot 7, the
    // loop turns it on at 3 and off again at 7.
    if (IsPlayableSlot(played)) SetActive(GameThings[played].Obj, true);
}

void MainScript::SetupGame() {
    TimeSystem::Reset();
    TimeSystem::check = false;

    // The listener holds a Ref instead of a bare this, so a click after this object is gone does
    // nothing.
    if (CanvasObj.watchRewardedVideoButton)
        CanvasObj.watchRewardedVideoButton->onClick.AddListener([self = Ref<MainScript>(this)] {
            if (self) self->WatchMoreTimeVideo();
        });

    CarControl(DataStorage::DrivingSelection());

    const int s = PlayedSlot();
    const bool playable = IsPlayableSlot(s);
    LevelData* level = playable ? &GameThings[s] : nullptr;
    if (level && level->StartingPosition) {
        Transform* start = level->StartingPosition;
        if (SelectionSystem) SelectionSystem->transform()->SetPositionAndRotation(start->position(), start->rotation());
        // A fall before the first checkpoint then brings the car back to the start.
        PreviousCheckPoint = start;
    }
    if (level) SetActive(level->CutScene, true);

    SetActive(CanvasObj.ParkingUI_, false);
    SetActive(CanvasObj.GamePlayScreen, false);
    SetActive(CanvasObj.ResumeCount, false);

    health = 100.f;
    reSpawnCount = 0;
    IsJumping = false;

    const int envIndex = DataStorage::Current_Env();
    if (envIndex >= 0 && envIndex < static_cast<int>(SkyBox.size()) && SkyBox[envIndex])
        RenderSettings::SetSkybox(SkyBox[envIndex]);
    else
        Log::Warning("No sky for environment " + std::to_string(envIndex) + "; the scene's sky stays");

    mode = "BR";
    env = envIndex == 0 ? "D" : envIndex == 1 ? "F" : envIndex == 2 ? "W" : "";
    // Slot 7 in environment 0 gives MR_BR_D_L_3, and OnLevelComplete sends the same name with _E
    // added. An environment other than 0, 1 or 2 leaves its part empty.
    eventString = "MR_" + mode + "_" + env + "_L_" + std::to_string(s - 4);

    if (auto* sm = SoundManager::Instance()) sm->MusicHandling(true);

    // A level moved by the configuration can sit in two slots (its own and the
    // configured one); destroying the other slot's root must never take the
    // played level with it.
    GameObject* keptRoot = level ? level->Obj.get() : nullptr;
    GameObject* keptCut = level ? level->CutScene.get() : nullptr;
    for (int j = 0; j < static_cast<int>(GameThings.size()); ++j) {
        LevelData& other = GameThings[j];
        if (j == s) {
            SetActive(other.Obj, true);
            continue;
        }
        if (other.Obj && other.Obj.get() != keptRoot) Object::Destroy(other.Obj.get());
        if (other.CutScene && other.CutScene.get() != keptCut) Object::Destroy(other.CutScene.get());
        // Also reached by a second slot sharing the played root: the object lives on, but
        // IsPlayableSlot is false for that slot from now on.
        other.Obj.reset();
        other.CutScene.reset();
    }

    // Events number levels within their mode, so slot 13 in mode 1 is logged as 3.
    switch (DataStorage::CurrentMode()) {
        case 0: LogEvent("GP_LvlSt_StntMod_LNo_" + std::to_string(s)); break;
        case 1: LogEvent("GP_LvlSt_StntMod_short_LNo_" + std::to_string(s - 10)); break;
        case 2: LogEvent("GP_LvlSt_DragMod_LNo_" + std::to_string(s - 20)); break;
        default: break;
    }

    DataStorage::ResetAll();
}

void MainScript::CarControl(int value) {
    if (value >= 0 && value <= 2) {
        // The stored number is cast straight to the enum, so MobileSteeringMode and the order of
        // the VehicleInput buttons must keep agreeing. The chosen button is the one that can't be
        // pressed.
        VehicleSettings::Instance().mobileController = static_cast<MobileSteeringMode>(value);
        for (int i = 0; i < static_cast<int>(CanvasObj.VehicleInput.size()) && i < 3; ++i)
            if (Button* b = CanvasObj.VehicleInput[i]) b->SetInteractable(i != value);
    }
    DataStorage::DrivingSelection(value);
}

void MainScript::Skip() {
    const int s = PlayedSlot();
    if (IsPlayableSlot(s)) SetActive(GameThings[s].CutScene, false);
    SetActive(SelectionCameraHolder, true);
    SetActive(skipBtn, false);
}

void MainScript::CountDownTimer() {
    // The countdown has three steps; a display that calls once more must not
    // start the drive a second time.
    if (TimerStep < 1) return;
    Log::Info("TimerStep: " + std::to_string(TimerStep));
    // Step 3 plays entry 2 and shows 2, step 2 plays entry 1 and shows 1, step 1 plays entry 0,
    // shows GO and starts the drive.
    const int sound = TimerStep - 1;
    if (sound < static_cast<int>(CanvasObj.countDownAudioList.size()))
        if (AudioSource* a = CanvasObj.countDownAudioList[sound]) a->Play();
    if (TimerStep >= 2) {
        if (CountDownTimerText) CountDownTimerText->text = std::to_string(TimerStep - 1);
    } else {
        if (CountDownTimerText) CountDownTimerText->text = "GO !!!";
        SetVehicleCameraThirdPerson();
        StartGame();
    }
    --TimerStep;
}

void MainScript::StartGame() {
    TimeSystem::check = true;
    SetActive(CanvasObj.GamePlayScreen, true);
    if (CarController* car = DrivenCar()) car->StartEngine();
    SpeedAllowed = true;
    Invoke([this] { EnableConfetti(); }, 0.2f);
}

void MainScript::EnableConfetti() {
    // Nothing yet: the start confetti and the boost camera, which this starts, are
    // not in the scene until the course decorations and gameplay cameras exist.
}

// --- Each frame ---------------------------------------------------------------------------------

void MainScript::Update() {
    if (SpeedAllowed) {
        // Found once and kept; the search repeats each frame until the Player has a body.
        if (!rigid && Player) rigid = Player->GetComponent<Rigidbody>();
        if (rigid) {
            // Metres per second to km/h: 27.8 m/s is about 100. The label drops the fraction and
            // pads to two digits, so 7.9 shows as 07.
            speed = rigid->velocity().magnitude() * 3.6f;
            if (SpeedText) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(speed));
                SpeedText->text = buf;
            }
        }
    }

    // canvas2 follows the gameplay screen every frame, so code that shows or hides that screen
    // need not touch it.
    if (CanvasObj.canvas2 && CanvasObj.GamePlayScreen)
        CanvasObj.canvas2->SetActive(CanvasObj.GamePlayScreen->activeSelf());

    if (StairsFisinishCamera && CampPos) {
        // Covers a share of the remaining distance equal to dt: at 0.02 s a frame moves 2 percent
        // of the gap, so the camera slows as it nears CampPos. The clamp keeps a frame longer than
        // a second from overshooting.
        const float dt = Time::deltaTime();
        auto glide = [&](Transform* t) {
            t->SetPosition(Vector3::Lerp(t->position(), CampPos->position(), Mathf::Clamp01(dt)));
            t->SetRotation(Quaternion::Slerp(t->rotation(), CampPos->rotation(), dt));
        };
        if (Mcamera) glide(Mcamera->transform());
        if (smooth_cam) glide(smooth_cam->transform());
    }

    // ENGINEVOL
}

// --- Jumps and cameras --------------------------------------------------------------------------

void MainScript::JumpAction(bool Action) {
    IsJumping = Action;
    if (Action) {
        Time::SetTimeScale(0.8f);
        return;
    }
    Time::SetTimeScale(1.f);
    // The time scale is restored before this return, so slow motion ends past the finish line too,
    // while the finish cameras stay as they are.
    if (FinishTrigger::FinishLineCrossed) return;
    SetActive(SwitchHelper, false);
    if (EffectsCam) EffectsCam->gameObject()->SetActive(false);
    if (FalseCam) FalseCam->gameObject()->SetActive(false);
}

void MainScript::EnableEffectsCam(Transform* stayPos) {
    if (OriginalCamera) CamBackup = OriginalCamera->rotation();
    StartCoroutine(EffectsCamSequence(stayPos));
}

Task MainScript::EffectsCamSequence(Ref<Transform> stayPos) {
    // Player and stayPos are read after the one-frame wait, so the sequence works with what exists
    // then.
    co_await NextFrame();
    Transform* target = Player ? Player->transform() : nullptr;
    if (FalseCam) FalseCam->LookAt = target;
    if (stayPos) {
        stayPos->SetPosition(stayPos->position() + finalCamOffset);
        if (EffectsCam) {
            EffectsCam->Follow = stayPos.get();
            EffectsCam->LookAt = target;
        }
    }
    SetActive(SwitchHelper, true);
}

void MainScript::ResetCameraRotation() {
    if (EffectsCam) EffectsCam->gameObject()->SetActive(false);
    if (FalseCam) FalseCam->gameObject()->SetActive(false);
    Time::SetTimeScale(1.f);
    // A completed level keeps the camera mode it ended with.
    if (!DataStorage::level_complete) SetVehicleCameraThirdPerson();
    for (Transform* t : {OriginalCamera.get(), jumpCamera.get()}) {
        if (!t) continue;
        t->SetLocalPosition(Vector3::zero());
        t->SetLocalRotation(Quaternion::identity());
    }
    // RR switches the vehicle camera back on 0.2 s later, after the cameras have been put back.
    Invoke([this] { RR(); }, 0.2f);
}

void MainScript::RR() {
    if (OriginalCamera)
        if (auto* cam = OriginalCamera->GetComponentInParent<VehicleCamera>()) cam->SetEnabled(true);
}

Task MainScript::stairsFinish() {
    StairsFisinishCamera = true;
    // Both cameras are switched off so that they don't move the view against the glide in Update,
    // which starts with StairsFisinishCamera.
    if (carCamera) carCamera->SetEnabled(false);
    if (smooth_cam) smooth_cam->SetEnabled(false);
    co_await WaitForSeconds(2.f);
    OC.Invoke();
}

void MainScript::RotateSky() {
    if (DataStorage::Current_Env() != 1) return;
    if (auto sky = RenderSettings::skybox()) sky->SetFloat("_Rotation", Time::time());
}

void MainScript::SetVehicleCameraThirdPerson() {
    // With no camera, or one of another type, the cast gives null and nothing changes.
    if (auto* cam = dynamic_cast<VehicleCamera*>(carCamera.get())) cam->SetMode(VehicleCamera::CameraMode::TPS);
}

CarController* MainScript::DrivenCar() const {
    // The assigned controller comes first; the Player's own component serves when none is assigned
    // or it is of another type.
    if (auto* car = dynamic_cast<CarController*>(currentCarController.get())) return car;
    return Player ? Player->GetComponent<CarController>() : nullptr;
}

// --- Pause panel ---------------------------------------------------------------------------------

void MainScript::PauseButton() {
    // Stops the level clock only; the time scale is set to 0 by delay.
    TimeSystem::check = false;
    SetActive(CanvasObj.GamePlayScreen, false);
    SetActive(CanvasObj.PauseScreen, true);
    DataStorage::IsPause = true;
    StartCoroutine(PauseInterstitial());
}

Task MainScript::PauseInterstitial() {
    // Real time, because delay sets the time scale to 0 right after starting this coroutine and a
    // scaled wait would then not end.
    co_await WaitForSecondsRealtime(1.f);
    if (auto* ads = Ads()) ads->ShowInterstitial();
}

void MainScript::delay() {
    StartCoroutine(PauseInterstitial());
    Time::SetTimeScale(0.f);
}

void MainScript::ShowAd(int) { StartCoroutine(PauseInterstitial()); }

void MainScript::ShowAd(const std::string&) { StartCoroutine(PauseInterstitial()); }

void MainScript::ResumeButton(int) {
    SetActive(CanvasObj.GamePlayScreen, true);
    SetActive(CanvasObj.PauseScreen, false);
    ActualResume();
}

void MainScript::ActualResume() {
    MyActualResume();
    if (auto* ads = Ads()) ads->ShowSmartBanner();
}

void MainScript::MyActualResume() {
    Time::SetTimeScale(1.f);
    SetActive(CanvasObj.ResumeCount, false);
    TimeSystem::check = true;
    DataStorage::IsPause = false;
}

void MainScript::ControlPanel(bool action) { SetActive(CanvasObj.GamePlayScreen, action); }

// --- Exits ------------------------------------------------------------------------------------------

void MainScript::ModeSelection() {
    Time::SetTimeScale(1.f);
    // Mode 1 turns to 0, and modes 0 and 2 both turn to 1.
    DataStorage::CurrentMode(DataStorage::CurrentMode() != 1 ? 1 : 0);
    SceneManager::LoadScene(2);
}

void MainScript::MoreAppsButton() { Device::OpenURL(PluginsInitialization::MoreApps); }

// --- The more-time offer's button --------------------------------------------------------------

void MainScript::WatchMoreTimeVideo() {
    AdsManagerWrapper* ads = Ads();
    if (ads && ads->IsRewardedVideoAvailable()) {
        // The grant arrives through the panel's rewarded-video component.
        ads->ShowRewardedVideo([] {});
        return;
    }
    SetActive(CanvasObj.NoVideo, true);
}

// --- Failure and revival ---------------------------------------------------------------------------

namespace {

// Failure hints of CanvasObj.failGuid, by reason; -1 for a reason without one.
int HintIndex(const std::string& reason) {
    // The strings must match those passed by the close handlers and ReSpawnByVideo exactly, and
    // the numbers are positions in failGuid.
    if (reason == "Time Up") return 0;
    if (reason == "Low Health") return 1;
    if (reason == "On Fall") return 2;
    return -1;
}

void PlayLevelFailedSound() {
    if (auto* sm = SoundManager::Instance()) sm->PlayLevelFailed();
}

void StopClock() { TimeSystem::check = false; }
void StartClock() { TimeSystem::check = true; }

}  // namespace

Rigidbody* MainScript::PlayerBody() const { return Player ? Player->GetComponent<Rigidbody>() : nullptr; }

void MainScript::FreezeVehicle() {
    Rigidbody* body = PlayerBody();
    if (!body) return;
    // Motion is cleared before the body becomes kinematic, so nothing of it is left to resume when
    // ReleaseVehicle makes the body dynamic again.
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
    body->SetIsKinematic(true);
}

void MainScript::ReleaseVehicle() {
    if (Rigidbody* body = PlayerBody()) body->SetIsKinematic(false);
}

// Level_Fail is left out because an offer raises that flag and its grant must still get through;
// the grant methods test this instead.
bool MainScript::VisitOver() const { return DataStorage::level_complete || visitFailed_; }

void MainScript::ReSpawnByVideo() {
    if (DataStorage::level_complete || DataStorage::Level_Fail || visitFailed_) return;
    // Raised before anything opens, so further falls, empty health or spent time return at the
    // guards of their offers until a grant clears it.
    DataStorage::Level_Fail = true;
    int policy = totalSpwanChance;
    if (policy < 0 || policy > 2) {
        // Outside the configuration's range. Opening nothing would leave the car
        // hanging with every offer shut; the player gets the respawn offer, which
        // always leads on (a respawn or the failure panel).
        Log::Warning("Respawn policy " + std::to_string(policy) + " is not 0, 1 or 2; opening the respawn offer");
        policy = 1;
    }
    // Policy 2 gives one quick respawn and then offers: the first fall has reSpawnCount 0, and
    // ReSpawnAfterVideo raises it to 1. Policy 1 offers each time, policy 0 fails the level and
    // asks for an interstitial 2 s later.
    if (policy == 2 && reSpawnCount < 1) {
        Invoke([this] { ReSpawnAfterVideo(); }, 0.1f);
    } else if (policy == 0) {
        OnLevelFail("On Fall", 0.f);
        Invoke([this] { ShowLevelFail(); }, 2.f);
    } else {
        RespawnVideoCanvas();
    }
}

void MainScript::RespawnVideoCanvas() {
    // The fall zones come here without the Level_Fail guard; a failed or finished
    // visit still keeps its panel.
    if (VisitOver()) return;
    SetActive(CanvasObj.GamePlayScreen, false);
    AdsManagerWrapper* ads = Ads();
    const bool noNetwork = Device::internetReachability() == NetworkReachability::NotReachable;
    // The notice comes along with the offer, not instead of it, so the player can still decline.
    if (noNetwork || !ads || !ads->IsRewardedVideoAvailable()) SetActive(CanvasObj.NoVideo, true);
    SetActive(CanvasObj.ReSpawnByVideoScreen, true);
    FreezeVehicle();
    StopClock();
}

void MainScript::ReSpawnAfterVideo() {
    if (VisitOver()) return;
    StartClock();
    SetActive(CanvasObj.GamePlayScreen, true);
    SetActive(CanvasObj.ReSpawnByVideoScreen, false);
    if (Player && PreviousCheckPoint) {
        // Pitch and heading are kept and roll is dropped, so a checkpoint at (5, 90, 20) sets the
        // car down at (5, 90, 0).
        const Vector3 e = PreviousCheckPoint->eulerAngles();
        Player->transform()->SetPositionAndRotation(PreviousCheckPoint->position(),
                                                    Quaternion::Euler({e.x, e.y, 0.f}));
    }
    ReleaseVehicle();
    // A free respawn gets here without FreezeVehicle, so the body may still carry the speed of the
    // fall.
    if (Rigidbody* body = PlayerBody()) {
        body->SetVelocity(Vector3::zero());
        // The spin of the fall would roll the car over on the checkpoint.
        body->SetAngularVelocity(Vector3::zero());
    }
    DataStorage::Level_Fail = false;
    SetVehicleCameraThirdPerson();
    // The vehicle camera's damping (currentCarHeightDumming, currentCarRotationDumming)
    // and the active camera switch zone's _ActionOn are reset here once the gameplay
    // cameras exist; this scene has neither yet.
    LogEvent("GP_UserRespawnByAd_LNo_" + std::to_string(PlayedSlot()));
    ++reSpawnCount;
}

void MainScript::ReHealthByVideo() {
    if (DataStorage::level_complete || DataStorage::Level_Fail || visitFailed_) return;
    SetActive(CanvasObj.GamePlayScreen, false);
    SetActive(CanvasObj.HealthVideo, true);
    // While this is set, DamageControl takes no more health, and ReSpawnByVideo and
    // TimeRewardedPanel return at once.
    DataStorage::Level_Fail = true;
    FreezeVehicle();
    StopClock();
}

void MainScript::ReHealthAfterVideo() {
    if (VisitOver()) return;
    StartClock();
    SetActive(CanvasObj.GamePlayScreen, true);
    SetActive(CanvasObj.HealthVideo, false);
    health = 100.f;
    if (CanvasObj.HealthBar) CanvasObj.HealthBar->fillAmount = 1.f;
    // The car drives on from where it was frozen; unlike a respawn, nothing moves it to a
    // checkpoint.
    ReleaseVehicle();
    DataStorage::Level_Fail = false;
    SetVehicleCameraThirdPerson();
    LogEvent("GP_UserGetHealthByAd_LNo_" + std::to_string(PlayedSlot()));
}

void MainScript::TimeRewardedPanel() {
    if (DataStorage::level_complete || DataStorage::Level_Fail || visitFailed_) return;
    SetActive(CanvasObj.GamePlayScreen, false);
    SetActive(CanvasObj.WatchVideoScreen, true);
    StopClock();
    DataStorage::Level_Fail = true;
    FreezeVehicle();
}

void MainScript::GetMoreTime() {
    if (VisitOver()) return;
    TimeSystem::SetTime(120.f);
    SetActive(CanvasObj.GamePlayScreen, true);
    SetActive(CanvasObj.WatchVideoScreen, false);
    DataStorage::Level_Fail = false;
    SetVehicleCameraThirdPerson();
    ReleaseVehicle();
    LogEvent("GP_UserGetTimeByAD_LNo_" + std::to_string(PlayedSlot()));
}

// A decline acts once: a second tap would send a second interstitial request.
void MainScript::WatchVideoClose() {
    if (visitFailed_) return;
    OnLevelFail("Time Up", 0.f);
    // The offer goes after 0.1 s, while the failure panel is still waiting behind its 0.4 s black
    // cover.
    WaitAndActive(0.1f, CanvasObj.WatchVideoScreen, false);
}

void MainScript::ReHealthWatchVideoClose() {
    if (visitFailed_) return;
    OnLevelFail("Low Health", 0.f);
    WaitAndActive(0.1f, CanvasObj.HealthVideo, false);
}

void MainScript::RespawnWatchVideoClose() {
    if (visitFailed_) return;
    // The failure panel waits 2 s here, while the interstitial is requested at once.
    OnLevelFail("On Fall", 2.f);
    WaitAndActive(0.1f, CanvasObj.ReSpawnByVideoScreen, false);
    if (auto* ads = Ads()) ads->ShowInterstitial();
    Log::Info("ButtonPressed");
}

void MainScript::OnLevelFail(const std::string& reason, float t) {
    // A level fails once: a later call must not send a second failure event or
    // bring the panel in twice.
    if (visitFailed_) return;
    visitFailed_ = true;
    StopClock();
    SetActive(CanvasObj.GamePlayScreen, false);
    const int hint = HintIndex(reason);
    // A reason without a hint, or a shorter hint list, still fails the level; just the hint is
    // left out.
    if (hint >= 0 && hint < static_cast<int>(CanvasObj.failGuid.size())) SetActive(CanvasObj.failGuid[hint], true);
    if (Player)
        if (auto* car = Player->GetComponent<CarController>()) car->audioVolume = 0.f;
    PlayLevelFailedSound();
    WaitAndActive(t, CanvasObj.LevelFailScreen, true);

    const int s = PlayedSlot();
    switch (DataStorage::CurrentMode()) {
        case 0: LogEvent("GP_LvlFail_StntMod_LNo_" + std::to_string(s)); break;
        case 1: LogEvent("GP_LvlFail_StntMod_short_LNo_" + std::to_string(s - 10)); break;
        case 2: LogEvent("GP_LvlFail_DragMod_LNo_" + std::to_string(s - 20)); break;
        default: break;
    }
}

void MainScript::Sucide(const std::string& reason, float t) { TrackSucide(reason, t); }

// Ends the visit without OnLevelFail: no hint, no failure event, and the reason is not used.
// Setting visitFailed_ also makes a later OnLevelFail return at once.
void MainScript::TrackSucide(const std::string&, float t) {
    // Once the visit is over (a finish, or a failure already on its way) a
    // deadly volume has nothing left to end.
    if (VisitOver()) return;
    // Level_Fail stays as it is, but the visit has failed: the car falling on
    // must not open an offer or respawn over the failure panel.
    visitFailed_ = true;
    StopClock();
    SetActive(CanvasObj.GamePlayScreen, false);
    PlayLevelFailedSound();
    WaitAndActive(t, CanvasObj.LevelFailScreen, true);
}

void MainScript::ShowLevelFail() {
    // Only the interstitial; OnLevelFail brings in the panel itself.
    if (auto* ads = Ads()) ads->ShowInterstitial();
}

void MainScript::levelFailedAd() {
    JsonGameData* config = RemoteDataHandler::Instance ? &RemoteDataHandler::Instance->m_JsonData : nullptr;
    AdsManagerWrapper* ads = Ads();
    // The ad must be ready now, a second before it is shown; otherwise nothing is started.
    if (!config || !config->levelfaiedAd || !ads || !ads->IsInterstitialAvailable()) return;
    StartCoroutine(LevelFailedAdSequence());
}

Task MainScript::LevelFailedAdSequence() {
    co_await WaitForSecondsRealtime(1.f);
    if (auto* ads = Ads()) ads->ShowInterstitial();
}

void MainScript::WaitAndActive(float sec, GameObject* obj, bool action) {
    if (!obj) return;
    StartCoroutine(WaitAndActiveSequence(sec, obj, action));
}

// --- Completion ---------------------------------------------------------------------------------

namespace {

// The last slot of each mode: the completion there opens the mode's final panel,
// and Next goes back to the menu.
bool IsLastSlotOfMode(int s) { return s == 9 || s == 19 || s == 29; }

void ShowCoins(Text* label, int amount) {
    if (label) label->text = std::to_string(amount) + "$";
}

// Starts the count-up of a coin label again for a doubled reward.
void RecountDoubled(Text* label) {
    CashIncrement* counter = label ? label->GetComponent<CashIncrement>() : nullptr;
    if (!counter) return;
    counter->PrepareCount();
    counter->Action2(true);
    counter->Reward_ = true;
}

}  // namespace

void MainScript::OnLevelComplete(float t) {
    // The finish and the parking bay check this too; a caller that does not
    // must still never pay the reward twice.
    if (DataStorage::level_complete) {
        Log::Warning("OnLevelComplete: the level is already complete; ignored");
        return;
    }
    const int s = PlayedSlot();
    LogEvent(eventString + "_E");
    TimeSystem::TimeStopResume(false);

    // Only completing the newest unlocked level of the mode unlocks the next
    // one, and never past the mode's tenth level.
    auto unlockNext = [s](int base, int stored, auto store) {
        // Example for mode 1 with 2 stored: slot 12 gives k 2 and stores 3, a replay of slot 11
        // gives 1 and stores nothing. Slot 19 gives 9, which the limit stops.
        const int k = s - base;
        if (k == stored && k >= 0 && k < 9) store(stored + 1);
    };
    switch (DataStorage::CurrentMode()) {
        case 0: unlockNext(0, DataStorage::Level(), [](int v) { DataStorage::Level(v); }); break;
        case 1: unlockNext(10, DataStorage::Level2(), [](int v) { DataStorage::Level2(v); }); break;
        case 2: unlockNext(20, DataStorage::Level3(), [](int v) { DataStorage::Level3(v); }); break;
        default: break;
    }

    // Set before the reward and the panel: from here VisitOver holds, so no fall can open an offer
    // or respawn, and a second call returns at the top.
    DataStorage::level_complete = true;
    DataStorage::Stars(s, 3);
    SetActive(CanvasObj.GamePlayScreen, false);
    TimeSystem::timeConsume();
    AddReward();
    levelCompleteScreen(t);
    if (Player)
        if (auto* car = Player->GetComponent<CarController>()) car->audioVolume = 0.f;
}

void MainScript::AddReward() {
    const int s = PlayedSlot();
    const int reward = s >= 0 && s < static_cast<int>(GameThings.size()) ? GameThings[s].RewardCash : 0;
    ShowCoins(CanvasObj.CashText, reward);
    DataStorage::Cash(DataStorage::Cash() + reward);
    ShowCoins(CanvasObj.TotalCash, DataStorage::Cash());
}

void MainScript::DoubleReward() {
    // The grant comes from a rewarded video's callback; a repeated callback
    // or a grant outside a completed level must not pay.
    if (!DataStorage::level_complete || doubleRewardPaid_) {
        Log::Warning("DoubleReward: nothing to double; ignored");
        return;
    }
    doubleRewardPaid_ = true;
    const int s = PlayedSlot();
    const int reward = s >= 0 && s < static_cast<int>(GameThings.size()) ? GameThings[s].RewardCash : 0;

    SetActive(CanvasObj.DoubleReward, false);
    // For a reward of 500, AddReward paid 500, the label now reads 1000$ and the balance grows by
    // the other 500.
    const std::string doubled = std::to_string(2 * reward) + "$";
    if (CanvasObj.CashText) CanvasObj.CashText->text = doubled;
    if (CanvasObj.DoubleRewardTxt) CanvasObj.DoubleRewardTxt->text = "YOU GOT " + doubled + " COINS";
    RecountDoubled(CanvasObj.CashText);

    // AddReward paid the first half.
    DataStorage::Cash(DataStorage::Cash() + reward);
    ShowCoins(CanvasObj.TotalCash, DataStorage::Cash());
    RecountDoubled(CanvasObj.TotalCash);
}

void MainScript::levelCompleteScreen(float t) {
    const int s = PlayedSlot();
    auto showAfter = [this, t](const Ref<GameObject>& panel) { WaitAndActive(t, panel.get(), true); };
    switch (DataStorage::CurrentMode()) {
        case 0:
            // Slot 9 has a panel of its own and an interstitial after the same delay; slots 19 and
            // 29 share AllLevelComplete without one.
            if (s == 9) {
                showAfter(CanvasObj.StuntModeComplete);
                Invoke([this] { ShowLCAd(); }, t);
            } else {
                showAfter(CanvasObj.LevelCompleteScreen);
            }
            LogEvent("GP_LvlComp_StntMod_LNo_" + std::to_string(s));
            break;
        case 1:
            showAfter(s == 19 ? CanvasObj.AllLevelComplete : CanvasObj.LevelCompleteScreen);
            LogEvent("GP_LvlComp_StntMod_short_LNo_" + std::to_string(s - 10));
            break;
        case 2:
            showAfter(s == 29 ? CanvasObj.AllLevelComplete : CanvasObj.LevelCompleteScreen);
            LogEvent("GP_LvlComp_DragMod_LNo_" + std::to_string(s - 20));
            break;
        default: break;
    }
}

void MainScript::ShowLCAd() {
    if (auto* ads = Ads()) ads->ShowInterstitial();
}

Task MainScript::WaitAndActiveSequence(float sec, Ref<GameObject> obj, bool action) {
    if (sec > 0.f) co_await WaitForSeconds(sec);
    GameObject* go = obj.get();
    // Checked after the wait, since the object may have been destroyed meanwhile.
    if (!go) co_return;
    const bool resultPanel = go == CanvasObj.LevelCompleteScreen.get() || go == CanvasObj.LevelFailScreen.get();
    if (!resultPanel) {
        go->SetActive(action);
        co_return;
    }
    // Only the complete and fail panels change behind the black cover. The 0.4 s are real time, so
    // the cover also comes down at time scale 0, and it comes down even if the panel is gone.
    TopBarHandler::BlackCover(true);
    co_await WaitForSecondsRealtime(0.4f);
    if (GameObject* still = obj.get()) still->SetActive(action);
    TopBarHandler::BlackCover(false);
}

// --- Exits of the complete and fail panels ---------------------------------------------------------

void MainScript::NextLevelButton() {
    // A second press would read the slot already raised and skip a level: from slot 5 it would
    // store 6, then 7.
    if (nextLevelRequested_) return;
    nextLevelRequested_ = true;
    Time::SetTimeScale(1.f);
    const int s = PlayedSlot();
    DataStorage::current_level = s + 1;
    // After a mode's last level the menu opens on the mode screen
    // ("Start_From_Level_Selection" is still 1).
    SceneManager::LoadScene(IsLastSlotOfMode(s) ? 2 : 4);
}

void MainScript::RestartButton(int) {
    // current_level is untouched, so scene 4 starts on the same slot again.
    Time::SetTimeScale(1.f);
    SceneManager::LoadScene(4);
}

void MainScript::HomeButton(int) {
    Time::SetTimeScale(1.f);
    // Start sets this to 1; Home sets it back to 0 before the menu scene loads.
    PlayerPrefs::SetInt("Start_From_Level_Selection", 0);
    SceneManager::LoadScene(2);
}

// --- Rate panel actions ------------------------------------------------------------------------------

void MainScript::RateUsButton() {
    Device::OpenURL(PluginsInitialization::RateUs);
    RateUsClose();
}

void MainScript::RateUsClose() {
    // After a finish the completion panel comes with no delay of its own; the rate screen closes
    // 0.1 s later.
    if (DataStorage::level_complete) levelCompleteScreen(0.f);
    WaitAndActive(0.1f, CanvasObj.RateUsScreen.get(), false);
}
