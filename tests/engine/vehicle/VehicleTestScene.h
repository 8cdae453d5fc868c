#pragma once
// A headless engine with a physics world, flat ground and helpers to build and
// drive cars. Every test starts from clean package state (settings, hooks, the
// player vehicle), since those outlive scenes.
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarBuilder.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleCatalog.h"
#include "engine/vehicle/VehicleSceneManager.h"
#include "engine/vehicle/VehicleSettings.h"
#include "support/TestWorld.h"

struct VehicleScene {
    VehicleScene() {
        VehicleSettings::Instance().Reset();
        VehicleSceneManager::Instance().Reset();
    }
    ~VehicleScene() {
        VehicleSettings::Instance().Reset();
        VehicleSceneManager::Instance().Reset();
    }

    TestWorld w;
    PhysicsWorld physics;

    // A static slab whose top is at height `top`, centred under `center` (x, z).
    GameObject* Ground(float top = 0.f, Vector3 size = {60, 1, 4000}, Vector3 center = {0, 0, 1900}) {
        auto* go = GameObject::Create("Ground");
        go->transform()->SetPosition({center.x, top - size.y * 0.5f, center.z});
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    // A wedge ramp rising along +Z from `foot` (its low edge, on the ground) to `height`.
    GameObject* Ramp(Vector3 foot, float length, float height, float width = 12.f) {
        auto* go = GameObject::Create("Ramp");
        go->transform()->SetPosition(foot + Vector3{0, height * 0.5f, length * 0.5f});
        go->AddComponent<ConvexCollider>()->SetPoints(ConvexCollider::WedgePoints({width, height, length}));
        return go;
    }
    // A car driven by code (inputs written by the test), physics only.
    CarController* Car(const VehicleTuning& tuning = {}, Vector3 at = {0, 0, 0}) {
        CarBuildOptions o;
        o.position = at;
        o.looks = false;
        CarController* car = CarBuilder::Build(tuning, {}, o);
        car->externalController = true;
        return car;
    }
    // Steps until the car is still on its springs (a freshly built car settles first).
    void Settle(int steps = 50) { w.Frames(steps); }
    void Steps(int n) { w.Frames(n); }
    // Steps until `done` holds, at most `max` steps; the steps taken (max + 1 when it never held).
    template <class F>
    int StepsUntil(F done, int max) {
        for (int i = 0; i <= max; ++i) {
            if (done()) return i;
            w.Tick();
        }
        return max + 1;
    }
};
