// Headless autoplay of "Level_1": the autopilot drives the first catalog car
// from the start to the end of the driving line with the whole game loop
// running (engine frame, physics, car, wheels, buttons, autopilot, triggers).
//
//   BM_LevelAutoplay     sim_x: simulated seconds per wall second (goal >= 1000)
//   BM_StepVsRawBullet   one fixed step of that run next to raw Bullet stepping
//                        the same course (the same static shapes, the car body
//                        replaying the run's poses, its four wheel rays), in the
//                        same run: ratio = ours / raw (goal <= 1.3)
//
// Run: build/release/bench_level_autoplay
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/level/CourseBuilder.h"
#include "app/level/LevelFile.h"
#include "engine/Engine.h"
#include "engine/core/Content.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleButtons.h"
#include "engine/vehicle/VehicleCatalog.h"
#include "engine/vehicle/VehicleSettings.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/level/Autopilot.h"

namespace {

constexpr double kDt = 0.02;          // one fixed step per frame, as headless autoplay runs
constexpr int kMaxSteps = 120 * 50;   // a run that has not finished in two simulated minutes stops

using Clock = std::chrono::steady_clock;

VehicleTuning FirstCatalogCar() {
    const std::string path = Content::Path("vehicles.json");
    if (!std::filesystem::exists(path)) return {};
    auto catalog = VehicleCatalog::Load(path);
    return catalog && catalog->count() > 0 ? catalog->At(0)->tuning : VehicleTuning{};
}

// Local wheel mounts of a car with this tuning (the suspension points).
std::vector<Vector3> WheelMounts(const VehicleTuning& tu) {
    const float mount = tu.suspensionDistance + tu.wheelRadius - tu.mass * 9.81f / (4.f * tu.spring);
    std::vector<Vector3> out;
    for (int i = 0; i < 4; ++i)
        out.push_back({(i % 2 ? 0.5f : -0.5f) * tu.track, mount, i >= 2 ? tu.rearAxle : tu.frontAxle});
    return out;
}

// A physics-only car: body and cabin boxes, the controller, four suspension points.
CarController* MakeCar(const VehicleTuning& tu, Transform* at) {
    BuildScope build;
    GameObject* go = GameObject::Create("Car");
    go->SetTag("Player");
    go->transform()->SetPositionAndRotation(at->position(), at->rotation());
    go->AddComponent<Rigidbody>();
    auto* car = go->AddComponent<CarController>();
    car->ApplyTuning(tu);
    auto box = [&](const char* name, Vector3 size, Vector3 centre) {
        GameObject* part = GameObject::Create(name, go->transform());
        part->transform()->SetLocalPosition(centre);
        part->AddComponent<BoxCollider>()->SetSize(size);
    };
    box("Chassis", tu.bodySize, tu.bodyCenter);
    if (tu.cabinSize.sqrMagnitude() > 0.f) box("Cabin", tu.cabinSize, tu.cabinCenter);
    const auto mounts = WheelMounts(tu);
    for (int i = 0; i < 4; ++i) {
        GameObject* w = GameObject::Create("Wheel", go->transform());
        w->transform()->SetLocalPosition(mounts[static_cast<size_t>(i)]);
        w->AddComponent<VehicleWheel>()->rear = i >= 2;
    }
    return car;
}

// The game side: Level_1 built from its file, the car at the start, the autopilot on it.
struct Autoplay {
    Engine engine;
    PhysicsWorld physics;
    VehicleTuning tuning = FirstCatalogCar();
    BuiltCourse course;
    CarController* car = nullptr;
    Autopilot* pilot = nullptr;

    Autoplay() {
        VehicleSettings::Instance().Reset();
        std::string problem;
        auto level = LevelFile::Load(Content::Path("levels/Level_1.json"), &problem);
        if (!level) {
            Log::Error("level_autoplay: " + problem);
            return;
        }
        course = CourseBuilder::Build(*level);
        BuildScope build;
        auto* buttons = GameObject::Create("VehicleButtons")->AddComponent<VehicleButtons>();
        car = MakeCar(tuning, course.data.StartingPosition.get());
        pilot = car->gameObject()->AddComponent<Autopilot>();
        pilot->car = car;
        pilot->buttons = buttons;
        pilot->SetLine(course.drivingLine);
    }
    bool done() const { return !pilot || pilot->finished() || pilot->gaveUp(); }
};

void BM_LevelAutoplay(benchmark::State& state) {
    Log::SetStderr(false);
    double simSeconds = 0.0;
    int finished = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Autoplay>();
        state.ResumeTiming();
        int steps = 0;
        while (!run->done() && steps < kMaxSteps) {
            run->engine.Tick(kDt);
            ++steps;
        }
        state.PauseTiming();
        simSeconds += steps * kDt;
        finished += run->pilot && run->pilot->finished();
        ++runs;
        run.reset();
        state.ResumeTiming();
    }
    state.counters["sim_x"] = benchmark::Counter(simSeconds, benchmark::Counter::kIsRate);
    state.counters["sim_s_per_run"] = simSeconds / std::max(1, runs);
    state.counters["finished_runs"] = finished;
}
BENCHMARK(BM_LevelAutoplay)->Unit(benchmark::kMillisecond);

// --- Raw Bullet on the same course ---------------------------------------------------------------

btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

// The car's own rays skip the car, as the wheels' do.
struct RayIgnoring : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* ignore;
    RayIgnoring(const btVector3& from, const btVector3& to, const btCollisionObject* skip)
        : ClosestRayResultCallback(from, to), ignore(skip) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == ignore || (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
};

// A bare Bullet world holding the course's live colliders (boxes and hulls, triggers
// as no-response objects) and one dynamic body shaped like the car.
struct RawCourse {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    btCompoundShape carShape;
    std::unique_ptr<btRigidBody> car;
    std::vector<Vector3> mounts;
    float reach = 0.6f;

    RawCourse(GameObject* courseRoot, const VehicleTuning& tu) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        for (Collider* c : courseRoot->GetComponentsInChildren<Collider>(false)) {
            if (!c->isActiveAndEnabled()) continue;
            Transform* t = c->transform();
            std::unique_ptr<btCollisionShape> shape;
            Vector3 centre;
            if (auto* box = dynamic_cast<BoxCollider*>(c)) {
                const Vector3 s = box->size();
                auto b = std::make_unique<btBoxShape>(btVector3(0.5f * s.x, 0.5f * s.y, 0.5f * s.z));
                b->setMargin(std::min(0.04f, 0.25f * std::min({s.x, s.y, s.z})));
                shape = std::move(b);
                centre = box->center();
            } else if (auto* hull = dynamic_cast<ConvexCollider*>(c)) {
                auto h = std::make_unique<btConvexHullShape>();
                for (const Vector3& p : hull->points()) h->addPoint(btVector3(p.x, p.y, p.z), false);
                h->recalcLocalAabb();
                h->setMargin(0.01f);
                h->initializePolyhedralFeatures();
                shape = std::move(h);
            } else {
                continue;
            }
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(shape.get());
            obj->setWorldTransform(ToBt(t->TransformPoint(centre), t->rotation()));
            obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                   (c->isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            world.addCollisionObject(obj.get());
            shapes.push_back(std::move(shape));
            statics.push_back(std::move(obj));
        }
        auto addBox = [&](Vector3 size, Vector3 at) {
            auto b = std::make_unique<btBoxShape>(btVector3(0.5f * size.x, 0.5f * size.y, 0.5f * size.z));
            carShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)), b.get());
            shapes.push_back(std::move(b));
        };
        addBox(tu.bodySize, tu.bodyCenter);
        if (tu.cabinSize.sqrMagnitude() > 0.f) addBox(tu.cabinSize, tu.cabinCenter);
        btVector3 inertia;
        carShape.calculateLocalInertia(tu.mass, inertia);
        car = std::make_unique<btRigidBody>(tu.mass, nullptr, &carShape, inertia);
        car->setActivationState(DISABLE_DEACTIVATION);
        car->setCcdMotionThreshold(0.5f * tu.cabinSize.y);
        car->setCcdSweptSphereRadius(0.4f * tu.cabinSize.y);
        world.addRigidBody(car.get());
        mounts = WheelMounts(tu);
        reach = tu.suspensionDistance + tu.wheelRadius;
    }
    ~RawCourse() {
        world.removeRigidBody(car.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }

    // One step: the body where the game's car was, its four wheel rays, the Bullet step.
    int Step(const btTransform& pose, const btVector3& velocity) {
        car->setWorldTransform(pose);
        car->setInterpolationWorldTransform(pose);
        car->setLinearVelocity(velocity);
        const btVector3 down = -pose.getBasis().getColumn(1);
        int grounded = 0;
        for (const Vector3& m : mounts) {
            const btVector3 from = pose * btVector3(m.x, m.y, m.z);
            RayIgnoring ray(from, from + down * reach, car.get());
            world.rayTest(from, ray.m_rayToWorld, ray);
            grounded += ray.hasHit();
        }
        world.stepSimulation(static_cast<btScalar>(kDt), 0, static_cast<btScalar>(kDt));
        return grounded;
    }
};

void BM_StepVsRawBullet(benchmark::State& state) {
    Log::SetStderr(false);
    double oursNs = 0.0, rawNs = 0.0;
    long long steps = 0;
    int grounded = 0;
    for (auto _ : state) {
        // The game's run, each Tick timed, the car's pose after each kept for the replay.
        auto run = std::make_unique<Autoplay>();
        std::vector<std::pair<btTransform, btVector3>> poses;
        poses.reserve(kMaxSteps);
        while (!run->done() && static_cast<int>(poses.size()) < kMaxSteps) {
            const auto t0 = Clock::now();
            run->engine.Tick(kDt);
            oursNs += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
            Transform* t = run->car->transform();
            const Vector3 v = run->car->rigid()->velocity();
            poses.emplace_back(ToBt(t->position(), t->rotation()), btVector3(v.x, v.y, v.z));
        }
        // Raw Bullet over the same course and the same motion.
        RawCourse raw(run->course.data.Obj.get(), run->tuning);
        const auto t0 = Clock::now();
        for (const auto& [pose, velocity] : poses) grounded += raw.Step(pose, velocity);
        rawNs += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        steps += static_cast<long long>(poses.size());
    }
    const double n = static_cast<double>(std::max(1LL, steps));
    state.counters["ours_us_per_step"] = oursNs / n / 1000.0;
    state.counters["raw_us_per_step"] = rawNs / n / 1000.0;
    state.counters["ratio"] = rawNs > 0.0 ? oursNs / rawNs : 0.0;
    // Share of raw wheel rays that found the ground: the replay is on the course, not beside it.
    state.counters["raw_rays_grounded"] = grounded / (4.0 * n);
}
BENCHMARK(BM_StepVsRawBullet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
