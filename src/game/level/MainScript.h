#pragma once
// The controller of the gameplay scene: one per visit of a level, reached
// through MainScript::Instance(). The scene holds every authored level at once;
// at creation the controller puts each one in the level slot the configuration
// names, before the first frame it keeps only the level being played, places the
// start rig and resets the visit, and while driving it keeps the speed read-out,
// the engine sound, the jump state, the camera resets and the pause panel going.
// Other gameplay components read and write its fields directly.
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/motion/SmoothFollow.h"
#include "engine/motion/VirtualCamera.h"
#include "engine/render/Material.h"
#include "game/progress/LevelData.h"
#include "game/progress/UIObj.h"

class CarController;
class Rigidbody;
class Text;
class CarParticle;
class switchCamera;

class MainScript : public Component {
public:
    // --- Access ------------------------------------------------------------------------------
    static inline Ref<MainScript> instance;
    // The remembered controller; when none is remembered or it no longer exists,
    // the controller of the loaded scene (nullptr outside the gameplay scene).
    static MainScript* Instance();

    // --- Test settings --------------------------------------------------------------------------
    // Plays slot TestLevelId instead of the one chosen in the menu.
    bool Testing = false;
    // Runs the full setup at the first frame; off, the first frame only switches level roots.
    bool IsNewSetting = false;
    int TestLevelId = 0;
    int TestVehicleId = 0;
    int TestEnvId = 0;

    // --- Scene data --------------------------------------------------------------------------------
    // Seconds before the end of a parabola jump at which the jump state ends.
    float parabolaTimeDifference = 2.f;
    UIObj CanvasObj;
    // The level list, indexed by level slot (0–9 stunt, 10–19 short stunt, 20–29 drag).
    std::vector<LevelData> GameThings;
    // Every authored level, in any order; released once placed.
    std::vector<LevelData> GameThingsItems;

    // --- The driven vehicle (set by boarding) -------------------------------------------------------
    Ref<GameObject> Player;
    Ref<Rigidbody> PlayerRigidBody;
    Ref<Component> carCamera;
    Ref<SmoothFollow> smooth_cam;
    Ref<Component> currentCarController;
    Ref<GameObject> tweenCameraAnimator;
    Ref<GameObject> Environment;
    Ref<GameObject> Mcamera;
    LayerMask GroundCheckMask;
    // The respawn point: the start, then each checkpoint passed.
    Ref<Transform> PreviousCheckPoint;
    // A ramp jump is in progress.
    bool IsJumping = false;
    bool isFinishLIneParabola = false;
    Vector3 RayHitPoint;
    // Vehicle health, 0–100.
    float health = 100.f;

    // --- Sky -----------------------------------------------------------------------------------------
    std::shared_ptr<Material> StairsSky;
    std::shared_ptr<Material> skyBox_material;
    std::shared_ptr<Material> Skytemp;
    // One sky per environment.
    std::vector<std::shared_ptr<Material>> SkyBox;

    // --- Read-outs and countdown ---------------------------------------------------------------------
    // The speed read-out runs (from StartGame on).
    bool SpeedAllowed = false;
    // Body read for the speed, looked up on Player once.
    Ref<Rigidbody> rigid;
    // Last speed in km/h.
    float speed = 0.f;
    Ref<Text> SpeedText;
    Ref<Text> CountDownTimerText;
    // Countdown steps left.
    int TimerStep = 3;

    // --- Jump cameras -----------------------------------------------------------------------------------
    Ref<VirtualCamera> EffectsCam;
    Ref<VirtualCamera> FalseCam;
    // Shown while the jump cameras are active.
    Ref<GameObject> SwitchHelper;
    Ref<GameObject> FinishLineSwitchHelper;
    Quaternion CamBackup;
    Ref<Transform> OriginalCamera;
    Ref<Transform> jumpCamera;
    Vector3 particlesOffset;

    // --- Engine sound ---------------------------------------------------------------------------------------
    // Exposes "engineVol": -13 dB while the driven car touches the ground, -80 in the air.
    std::shared_ptr<AudioMixer> engineAudioMixer;
    float forceMultiplier = 10.f;
    float vehicleResetSpeed = 10.f;
    // Added to the jump camera's stay point.
    Vector3 finalCamOffset;
    std::shared_ptr<AudioMixerGroup> engineGroup;
    // Set while the parabola path follower moves the vehicle.
    bool followingParabola = false;
    bool enableKeyboardControllerinEditor = true;

    // --- Boarding rig ---------------------------------------------------------------------------------------
    Ref<GameObject> SelectionSystem;
    Ref<GameObject> SelectionCameraHolder;
    Ref<GameObject> skipBtn;
    // The character sits in a vehicle.
    bool sitting = false;
    float currentCarHeightDumming = 0.f;
    float currentCarRotationDumming = 0.f;
    Ref<switchCamera> currentSwithCamera;
    Ref<CarParticle> currentCarParticle;

    // --- Visit state ---------------------------------------------------------------------------------------
    // Analytics codes built at setup.
    std::string mode;
    std::string env;
    std::string eventString;
    float camLerpSpeed = 5.f;
    // Respawns granted in this visit.
    int reSpawnCount = 0;
    // The parking finish glide of the main camera is active.
    bool StairsFisinishCamera = false;
    // Run after the parking finish glide.
    Event<> OC;
    // Target of the finish glide.
    Ref<Transform> CampPos;
    // Fall policy copied from the configuration at the first frame.
    int totalSpwanChance = 0;

    // --- Moments ------------------------------------------------------------------------------------------
    // Places the authored levels into their slots.
    void Awake() override;
    // Sets the visit up (or only switches level roots when IsNewSetting is off).
    void Start() override;
    // Speed read-out, secondary overlay, finish glide, engine volume.
    void Update() override;

    // --- Setup ---------------------------------------------------------------------------------------------
    // Places every authored level, then releases GameThingsItems.
    void DoneLevel();
    // Puts one authored level in the slot its configuration field names.
    void SetAllLevels(const std::string& levelId);
    // Position of the first authored level with this identifier, -1 if none.
    int ItemIndex(const std::string& levelName) const;
    void SetupGame();
    // Applies and stores a steering input (0 touch, 1 wheel, 2 tilt); the active one's button cannot be pressed.
    void CarControl(int value);
    // Ends the cut scene; the boarding flow follows.
    void Skip();
    // One countdown step: "2", "1", then "GO !!!" and the drive starts.
    void CountDownTimer();
    // Starts driving: the clock, the controls, the engine and the speed read-out.
    void StartGame();
    // Start effects, 0.2 s after StartGame.
    void EnableConfetti();

    // --- Jumps and cameras ------------------------------------------------------------------------------------
    // Slow motion while a ramp jump is in progress.
    void JumpAction(bool Action);
    // Sends the effects camera to `stayPos`, aimed at the car.
    void EnableEffectsCam(Transform* stayPos);
    // Back to the vehicle camera after a jump sequence.
    void ResetCameraRotation();
    void RR();
    // The parking finish glide; run as a timed sequence by the parking bay.
    Task stairsFinish();
    // Turns the sky of the "Space" environment with time.
    void RotateSky();

    // --- Pause panel -------------------------------------------------------------------------------------------
    void PauseButton();
    void ResumeButton(int Ad);
    void ActualResume();
    // ActualResume without the banner.
    void MyActualResume();
    void ControlPanel(bool action);
    // Freezes the game and shows an interstitial a second of real time later.
    void delay();
    void ShowAd(int ind);
    void ShowAd(const std::string& index);

    // --- Exits --------------------------------------------------------------------------------------------------
    // Back to the mode screen, switching between stunt and short stunt.
    void ModeSelection();
    void MoreAppsButton();

    // --- Failure and revival -----------------------------------------------------------------------------------
    // A visit fails in three ways (a fall, health run out, the clock run out); each
    // first opens a revival offer paid by a rewarded video, and declining it fails
    // the level. DataStorage::Level_Fail is set while an offer is open and stays set
    // once the level has failed, so no second offer opens.
    //
    // Fails the level: the reason's hint ("Time Up", "Low Health", "On Fall"), the
    // failure sound, the failure panel after `t` seconds and the failure event.
    void OnLevelFail(const std::string& reason, float t);
    // A deadly volume: the failure panel after `t` seconds, with no hint and no event.
    void Sucide(const std::string& reason, float t);
    void TrackSucide(const std::string& reason, float t);
    // The car has been in the air too long: applies the respawn policy.
    void ReSpawnByVideo();
    // Opens the respawn offer (the car frozen, the clock stopped).
    void RespawnVideoCanvas();
    // The respawn offer's grant: the car back at the last checkpoint, driving on.
    void ReSpawnAfterVideo();
    // Health ran out: opens the health offer.
    void ReHealthByVideo();
    // The health offer's grant: health back to 100.
    void ReHealthAfterVideo();
    // The clock ran out: opens the more-time offer.
    void TimeRewardedPanel();
    // The more-time offer's grant: two more minutes.
    void GetMoreTime();
    // The decline buttons of the more-time, respawn and health offers.
    void WatchVideoClose();
    void RespawnWatchVideoClose();
    void ReHealthWatchVideoClose();
    // Shows an interstitial (the fall that fails at once, 2 s on).
    void ShowLevelFail();
    // The failure panel's advertisement: an interstitial one second of real time
    // later, when the configuration asks for it and one is loaded.
    void levelFailedAd();
    // Shows or hides `obj` after `sec` seconds of scaled time; the level-complete and
    // level-failed panels come in behind the black cover (0.4 s of real time).
    void WaitAndActive(float sec, GameObject* obj, bool action);

    // --- Completion ---------------------------------------------------------------------------------------------
    // Records the completion (unlock, stars, coins, clock) and opens the panel after `t` seconds.
    void OnLevelComplete(float t);
    // Opens the mode's complete panel after `t` seconds and sends the completion event.
    void levelCompleteScreen(float t);
    // Pays the level's reward and shows it on the panel.
    void AddReward();
    // The double-reward offer's grant: pays the reward once more and counts both labels up again.
    void DoubleReward();
    void ShowLCAd();

    // --- Exits of the complete and fail panels -------------------------------------------------------------------
    // The next slot: the gameplay scene again, or the menu after a mode's last level.
    void NextLevelButton();
    // The same slot again. `Ad` is not used.
    void RestartButton(int Ad);
    // The menu's main canvas. `Ad` is not used.
    void HomeButton(int Ad);

    // --- Rate panel actions ------------------------------------------------------------------------------------------
    // Opens the game's store page, then as RateUsClose.
    void RateUsButton();
    // Re-opens the complete panel (when the level is complete) and hides the rate screen.
    void RateUsClose();

    // --- Slots --------------------------------------------------------------------------------------------------
    // The slot being played: DataStorage::current_level once setup has checked it.
    int PlayedSlot() const;
    // The levelID in the played slot; empty when the slot is outside the level list.
    std::string PlayedLevelID() const;
    // True when `slot` is in the level list and its level root exists.
    bool IsPlayableSlot(int slot) const;

private:
    // The slot to play when `slot` has no level: the nearest playable one,
    // preferring the same mode; -1 when no slot has a level.
    int NearestPlayableSlot(int slot) const;
    // Shows the interstitial one second of real time after a pause.
    Task PauseInterstitial();
    // Points the effects cameras at the car, one frame after the jump cameras start.
    Task EffectsCamSequence(Ref<Transform> stayPos);
    // The more-time panel's rewarded-video button.
    void WatchMoreTimeVideo();
    void SetVehicleCameraThirdPerson();
    // The controller of the car being driven (currentCarController, else Player's).
    CarController* DrivenCar() const;
    // The offers hold the car still: its body kinematic and at rest; released, it drives on.
    void FreezeVehicle();
    void ReleaseVehicle();
    Rigidbody* PlayerBody() const;
    // The visit has ended: completed, or failed for good.
    bool VisitOver() const;
    Task WaitAndActiveSequence(float sec, Ref<GameObject> obj, bool action);
    Task LevelFailedAdSequence();
    // The level has failed (declined offer, fall with policy 0, deadly volume): the
    // failure panel is on its way, and no offer, respawn or grant may undo it.
    bool visitFailed_ = false;
    // Set once the double reward has been paid, so a second grant pays nothing.
    bool doubleRewardPaid_ = false;
    // Set by the first Next: it moves current_level on, so a second press would skip a level.
    bool nextLevelRequested_ = false;
};
