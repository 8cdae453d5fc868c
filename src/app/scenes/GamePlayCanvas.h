#pragma once
// The gameplay canvas: the driving HUD (pedals, steering, nitro, speed, health,
// distance, clock, pause) and every panel a level visit can open (pause, level
// complete, level failed, the three revival offers, loading covers), laid out for
// the 1920×1080 reference canvas so it reads at 16:9 and on wide phone screens.
// The builder only makes and places objects; the scene builder binds behaviour.
#include "engine/Engine.h"
#include "game/progress/UIObj.h"

class Button;
class Canvas;
class Slider;
class Text;
class Image;

// Controls of one offer panel (respawn, health, more time).
struct OfferPanel {
    Ref<GameObject> root;
    Ref<Button> watch;    // pays with a rewarded video
    Ref<Button> decline;  // "No thanks"
    Ref<Text> title;
};

struct GamePlayCanvas {
    UIObj ui;
    Ref<Canvas> canvas;

    // --- Driving controls (held while pressed; several at once with multi-touch) ---------
    Ref<Button> gas, brake, left, right, handbrake, nitro;
    Ref<Text> nitroCount;
    Ref<Button> pause;

    // --- Read-outs ----------------------------------------------------------------------------
    Ref<Text> speedText;      // MainScript::SpeedText
    Ref<Text> countDownText;  // MainScript::CountDownTimerText
    Ref<Slider> distanceBar;  // DistanceManager::distanceBar
    Ref<Text> resumeText;     // ResumeTime's label
    Ref<Image> resumeCircle;  // ResumeTime's ring

    // --- Panel buttons ------------------------------------------------------------------------
    Ref<Button> pauseResume, pauseRestart, pauseHome;
    Ref<Button> completeNext, completeRestart, completeHome, doubleRewardWatch, doubleRewardSkip;
    Ref<GameObject> completeCard, completeButtons;
    Ref<Button> failRestart, failHome;
    Ref<Button> stuntModeCompleteHome, allLevelCompleteHome;
    Ref<Button> rateYes, rateLater;
    OfferPanel respawnOffer, healthOffer, timeOffer;
};

// Builds the canvas into the current scene (call inside a build). Every panel
// starts hidden; the HUD (GamePlayScreen) starts hidden too, until driving starts.
GamePlayCanvas BuildGamePlayCanvas();
