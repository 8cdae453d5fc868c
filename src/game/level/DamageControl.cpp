/*
 * Turns contact into loss of MainScript's health: OnCollisionStay takes a hit, clears flag and
 * sets t, and Update counts t down until flag is set again.
 */
#include "game/level/DamageControl.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/CarController.h"
#include "game/level/MainScript.h"
#include "game/progress/DataStorage.h"

namespace {
// Below this speed (km/h) a contact is a touch, not a hit.
constexpr float kHarmlessKmh = 15.f;
constexpr float kCooldown = 0.5f;
}  // namespace

float DamageControl::Speed() const {
    if (auto* car = GetComponentInParent<CarController>()) return car->speed;
    // Metres per second times 3.6 is km/h: 10 m/s gives 36.
    if (auto* body = GetComponentInParent<Rigidbody>()) return body->velocity().magnitude() * 3.6f;
    return 0.f;
}

void DamageControl::OnCollisionStay(const Collision&) {
    if (!flag || DataStorage::level_complete || DataStorage::Level_Fail) return;
    const float speed = Speed();
    if (speed <= kHarmlessKmh) return;
    MainScript* main = MainScript::Instance();
    if (!main) return;
    flag = false;
    t = kCooldown;
    // A hit at 80 km/h takes 8 points, so full health of 100 leaves the bar at 0.92.
    main->health -= speed / 10.f;
    if (main->CanvasObj.HealthBar) main->CanvasObj.HealthBar->fillAmount = Mathf::Clamp01(main->health / 100.f);
    if (main->health <= 0.f) main->ReHealthByVideo();
}

void DamageControl::Update() {
    if (t < 0.f) return;
    t -= Time::deltaTime();
    if (t <= 0.f) flag = true;
}
