/*
 * Assembles a car hierarchy from one vehicle definition and returns its controller. The painted
 * model is the root and carries the body collider, the Rigidbody and the controller; the cabin box
 * and four suspension points hang under it as children. Sizes and positions come from the
 * definition's tuning, which the controller also receives as the last step.
 */
#include "app/prefabs/CarPrefab.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Models.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Engine.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleWheel.h"

CarController* CreateCar(const VehicleDefinition& definition, const CarPrefabOptions& options) {
    // The scope lasts until the function returns, so the tag, pose and wheels are also in place
    // before the build ends.
    BuildScope build;
    const VehicleTuning& t = definition.tuning;
    CarColors colors;
    colors.body = definition.colors.body;
    colors.accent = definition.colors.accent;
    colors.rim = definition.colors.rim;
    GameObject* car = Models::Car(colors, options.parent, definition.name.empty() ? definition.id : definition.name);
    if (options.player) car->SetTag("Player");
    car->transform()->SetPositionAndRotation(options.position, options.rotation);

    auto* body = car->AddComponent<BoxCollider>();
    body->SetSize(t.bodySize);
    body->SetCenter(t.bodyCenter);
    // A zero cabinSize means no cabin box, leaving the body box alone.
    if (t.cabinSize.sqrMagnitude() > 0.f) {
        // A second box on a child, so the body's compound holds both.
        GameObject* cabin = GameObject::Create("CabinCollider", car->transform());
        cabin->transform()->SetLocalPosition(t.cabinCenter);
        cabin->AddComponent<BoxCollider>()->SetSize(t.cabinSize);
    }
    car->AddComponent<Rigidbody>()->SetMass(t.mass);

    // The wheel objects sit at the top of the suspension travel; at rest the springs
    // carry the car a little below that, which is where the model's wheels are drawn.
    const float top = t.wheelRadius + t.suspensionDistance * 0.6f;
    // Wheels sit half a track either side of the centre: a track of 1.6 gives x = -0.8 on the left
    // and 0.8 on the right.
    const struct {
        const char* model;
        float x, z;
        bool rear;
    } wheels[] = {{"Wheel_FL", -t.track * 0.5f, t.frontAxle, false},
                  {"Wheel_FR", t.track * 0.5f, t.frontAxle, false},
                  {"Wheel_RL", -t.track * 0.5f, t.rearAxle, true},
                  {"Wheel_RR", t.track * 0.5f, t.rearAxle, true}};
    for (const auto& w : wheels) {
        GameObject* go = GameObject::Create(std::string(w.model) + "_Suspension", car->transform());
        go->transform()->SetLocalPosition({w.x, top, w.z});
        auto* wheel = go->AddComponent<VehicleWheel>();
        wheel->rear = w.rear;
        // The lookup is by child name, so the table must match the model's names; without a match
        // the wheel's model is left unset here.
        if (Transform* model = car->transform()->Find(w.model)) wheel->model = model;
    }
    auto* controller = car->AddComponent<CarController>();
    controller->ApplyTuning(t);
    return controller;
}
