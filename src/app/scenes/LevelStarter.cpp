/*
 * Puts the car on the level's start and then runs the countdown as a coroutine. It relies on the
 * controller having chosen PreviousCheckPoint by the second frame, and looks the controller up
 * again after each wait because it may be gone by then.
 */
#include "app/scenes/LevelStarter.h"

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"
#include "game/level/MainScript.h"

void LevelStarter::Start() { StartCoroutine(Run()); }

Task LevelStarter::Run() {
    // The controller's setup runs in its own first-frame moment; wait for it.
    co_await NextFrame();
    StandAtStart();
    co_await WaitForSeconds(firstStepDelay);
    // With the default delays the steps fall 1, 2 and 3 seconds after the car is placed, and the
    // label is cleared at 4.
    for (int step = 0; step < 3; ++step) {
        if (MainScript* main = MainScript::Instance()) main->CountDownTimer();
        co_await WaitForSeconds(stepInterval);
    }
    // "GO !!!" has had its second; the road is the player's.
    if (MainScript* main = MainScript::Instance())
        if (main->CountDownTimerText) main->CountDownTimerText->text = "";
}

void LevelStarter::StandAtStart() {
    MainScript* main = MainScript::Instance();
    CarController* c = car.get();
    // Without a start point the car stays where the scene builder parked it.
    if (!main || !c || !main->PreviousCheckPoint) return;
    Transform* start = main->PreviousCheckPoint.get();
    // Takes the heading alone, so a tilted start point still leaves the car level.
    const float yaw = start->eulerAngles().y;
    c->transform()->SetPositionAndRotation(start->position(), Quaternion::Euler(0.f, yaw, 0.f));
    if (Rigidbody* body = c->rigid()) {
        // Clears any speed gained before the move, which would otherwise carry on from the start.
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
    }
}
