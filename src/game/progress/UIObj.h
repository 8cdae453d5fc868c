#pragma once
// The gameplay canvas's objects as the level controller holds them
// (MainScript::CanvasObj). Plain references, set by the gameplay scene builder.
#include <vector>

#include "engine/Engine.h"

class AudioSource;
class Button;
class Image;
class Text;

struct UIObj {
    // --- Screens and panels --------------------------------------------------------------
    Ref<GameObject> GamePlayScreen;  // hidden whenever a panel covers the game
    Ref<GameObject> PauseScreen;
    Ref<GameObject> LevelCompleteScreen;
    Ref<GameObject> AllLevelComplete;
    Ref<GameObject> LevelFailScreen;
    Ref<GameObject> RateUsScreen;
    Ref<GameObject> WatchVideoScreen;
    Ref<GameObject> ReSpawnByVideoScreen;
    Ref<GameObject> HealthVideo;
    Ref<GameObject> helpPanel;
    Ref<GameObject> ParkingUI_;
    Ref<GameObject> canvas2;  // shown exactly while GamePlayScreen is
    Ref<GameObject> StuntModeComplete;
    Ref<GameObject> ResumeCount;
    Ref<GameObject> LoadingScreen;
    Ref<GameObject> otherLifeBar;
    Ref<GameObject> LoadingScreenBlack;
    // Failure hints: 0 "Time Up", 1 "Low Health", 2 "On Fall".
    std::vector<Ref<GameObject>> failGuid;
    Ref<GameObject> checkPointParticles;
    int UIsignalNo = 0;

    // --- Read-outs ------------------------------------------------------------------------
    Ref<Image> HealthBar;  // fill = health / 100
    Ref<Image> SpeedBar;   // fill = km/h ÷ 220, set by the vehicle controller
    Ref<Text> TimeText;
    Ref<Text> LCTimeText;
    Ref<Text> CashText;
    Ref<Text> TotalCash;

    // --- Double reward ------------------------------------------------------------------------
    Ref<GameObject> DoubleReward;
    bool doubleRewardProcess = false;  // offered, declined or granted
    Ref<Text> DoubleRewardTxt;
    Ref<GameObject> NoVideo;

    // --- Controls ---------------------------------------------------------------------------
    // Steering input buttons: 0 touch screen, 1 steering wheel, 2 tilt.
    std::vector<Ref<Button>> VehicleInput;
    Ref<Button> watchRewardedVideoButton;
    // One sound per countdown step, index = step − 1.
    std::vector<Ref<AudioSource>> countDownAudioList;
};
