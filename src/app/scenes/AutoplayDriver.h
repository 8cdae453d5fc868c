#pragma once
// What a player does in an autoplay run besides driving: it gives the autopilot
// the played level's driving line once driving starts, and answers whatever the
// level puts on screen the way a player would, a moment after it shows: each
// offer (respawn, health, more time, double reward) is accepted or declined as
// asked, the rate panel is put off, and a complete panel left waiting is moved
// on with Next. Presses go through the panels' own buttons, so every road is the
// one a player's finger takes. Waits are in real time: offers freeze the game.
#include <map>
#include <string>
#include <vector>

#include "app/scenes/GamePlayCanvas.h"
#include "engine/Engine.h"
#include "game/level/Autopilot.h"

class AutoplayDriver : public Component {
public:
    Ref<Autopilot> autopilot;
    GamePlayCanvas canvas;
    // Driving lines by levelID, in world space.
    std::map<std::string, std::vector<DrivingLinePoint>> lines;
    bool acceptOffers = false;
    // Real seconds between a panel showing and the press.
    float reactionSeconds = 1.f;
    // Real seconds a complete panel may wait on its own before Next is pressed.
    float completeWaitSeconds = 10.f;

    void Update() override;

private:
    // Presses `b` once `panel` has been showing for `wait` real seconds.
    void PressWhenDue(GameObject* panel, Button* b, float wait);
    bool lineGiven_ = false;
    Ref<GameObject> watched_;
    float shownSince_ = 0.f;
    bool pressed_ = false;
};
