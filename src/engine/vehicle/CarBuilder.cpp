#include "engine/vehicle/CarBuilder.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Models.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Engine.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleWheel.h"

namespace {
// The stock model's measures, which the looks are stretched from.
constexpr float kModelWheelRadius = 0.38f;

GameObject* Box(const char* name, Transform* parent, const Vector3& center, const Vector3& size) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(center);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}
}  // namespace

float CarBuilder::WheelMountHeight(const VehicleTuning& t) {
    // At rest each spring carries a quarter of the weight; the wheel centre then
    // sits one radius above the ground, with the pivot on the ground.
    const float sag = std::min(t.suspensionDistance, t.mass * 9.81f / 4.f / t.spring);
    return t.wheelRadius + t.suspensionDistance - sag;
}

CarController* CarBuilder::Build(const VehicleDefinition& vehicle, const CarBuildOptions& options) {
    CarBuildOptions o = options;
    if (o.name == CarBuildOptions{}.name && !vehicle.id.empty()) o.name = vehicle.id;
    return Build(vehicle.tuning, vehicle.colors, o);
}

CarController* CarBuilder::Build(const VehicleTuning& t, const VehicleColors& colors, const CarBuildOptions& o) {
    BuildScope build;  // the controller must wake with its wheels and tuning in place
    GameObject* root = GameObject::Create(o.name, o.parent);
    Transform* rt = root->transform();
    rt->SetPositionAndRotation(o.position, o.rotation);
    root->AddComponent<Rigidbody>();

    Box("Chassis", rt, t.bodyCenter, t.bodySize);
    if (t.cabinSize.x > 0.f && t.cabinSize.y > 0.f && t.cabinSize.z > 0.f) Box("Cabin", rt, t.cabinCenter, t.cabinSize);

    struct Spot {
        const char* suffix;
        float side;
        bool rear;
    };
    const Spot spots[] = {{"FL", -1.f, false}, {"FR", 1.f, false}, {"RL", -1.f, true}, {"RR", 1.f, true}};
    const float mount = WheelMountHeight(t);
    VehicleWheel* wheels[4] = {};
    for (int i = 0; i < 4; ++i) {
        const Spot& s = spots[i];
        GameObject* go = GameObject::Create(std::string("WheelCollider_") + s.suffix, rt);
        go->transform()->SetLocalPosition({s.side * t.track * 0.5f, mount, s.rear ? t.rearAxle : t.frontAxle});
        wheels[i] = go->AddComponent<VehicleWheel>();
        wheels[i]->rear = s.rear;
    }

    if (o.looks) {
        CarColors paint;
        paint.body = colors.body;
        paint.accent = colors.accent;
        paint.rim = colors.rim;
        GameObject* model = Models::Car(paint, rt, "Model");
        // Stretch the stock body to the row's chassis, keeping it on the chassis box.
        const VehicleTuning stock;
        const Vector3 k{t.bodySize.x / stock.bodySize.x, t.bodySize.y / stock.bodySize.y,
                        t.bodySize.z / stock.bodySize.z};
        model->transform()->SetLocalScale(k);
        model->transform()->SetLocalPosition(t.bodyCenter - Vector3::Scale(stock.bodyCenter, k));
        // The wheel models leave the stretched body: they keep their own size and
        // follow their suspension points.
        const float w = t.wheelRadius / kModelWheelRadius;
        for (int i = 0; i < 4; ++i) {
            Transform* wheelModel = model->transform()->Find(std::string("Wheel_") + spots[i].suffix);
            if (!wheelModel) continue;
            wheelModel->SetParent(rt, false);
            wheelModel->SetLocalScale({w, w, w});
            wheelModel->SetLocalPosition(wheels[i]->transform()->localPosition() - Vector3{0, t.suspensionDistance, 0});
            wheels[i]->model = wheelModel;
        }
    }

    auto* car = root->AddComponent<CarController>();
    car->ApplyTuning(t);
    return car;
}
