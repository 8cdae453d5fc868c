// Cost of one fixed physics step of a course-sized scene (200 static boxes, 10
// trigger volumes, a ground slab and 1 or 20 cars driving at full throttle),
// through our layer (Engine tick: car FixedUpdate, wheel rays and forces, the
// Bullet step, pose write-back, contact events) and, interleaved in the same
// loop, the same world stepped by raw Bullet with the same per-wheel work done
// by hand. Reports microseconds per step for each and their ratio (goal <= 1.3).
// Run: build/release/bench_physics_step
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarBuilder.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleSettings.h"

namespace {

// Both worlds advance by this one step: it is the frame time given to Engine::Tick and the time
// given to stepSimulation, and the side grip divides by it. If the two sides used different
// values, the ratio would compare unequal work.
constexpr float kDt = 0.02f;

// The course: where every box, trigger and car goes, shared by both worlds.
struct Layout {
    // Sizes here are full edge lengths. BoxCollider takes them as they are, while the raw world
    // halves them, because btBoxShape wants half extents.
    struct Box {
        Vector3 center, size;
    };
    // A centre at -0.5 with a height of 1 puts the top face at y = 0, the height the cars are
    // placed at. In z the slab covers -100 to 700, past the last block at 693.
    Box ground{{0, -0.5f, 300}, {400, 1, 800}};
    std::vector<Box> boxes, triggers;
    std::vector<Vector3> cars;

    explicit Layout(int carCount) {
        // Scenery beside the lanes: 2 rows of 100 blocks at varying heights.
        for (int i = 0; i < 200; ++i) {
            // Odd blocks go to positive x and even ones to negative x; i / 2 gives both blocks of
            // a pair the same z.
            const float side = i % 2 ? 1.f : -1.f;
            // Centre height and size grow together so that each block stands on the ground. Block
            // 9 gets x = 80 + 2 * 6 = 92, y = 1 + 4 = 5, z = 4 * 7 = 28 and height 2 + 4 * 2 = 10,
            // so its base is at 0.
            boxes.push_back({{side * (80.f + static_cast<float>(i % 7) * 6.f), 1.f + static_cast<float>(i % 5),
                              static_cast<float>(i / 2) * 7.f},
                             {5, 2.f + static_cast<float>(i % 5) * 2.f, 5}});
        }
        // Each trigger spans x from -80 to 80, wider than the car lanes, so a car driving straight
        // ahead passes through them in turn at z = 40, 100, 160 and so on.
        for (int i = 0; i < 10; ++i) triggers.push_back({{0, 3, 40.f + static_cast<float>(i) * 60.f}, {160, 6, 2}});
        // Ten cars fill a row, 7 apart from x = -31.5 to 31.5; car 10 begins the next row at z =
        // 12.
        for (int i = 0; i < carCount; ++i)
            cars.push_back({(static_cast<float>(i % 10) - 4.5f) * 7.f, 0, static_cast<float>(i / 10) * 12.f});
    }
};

// --- Raw Bullet ------------------------------------------------------------------------------

struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps pointers to the four members above. Members are constructed in declaration
    // order, so it has to come after them.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet keeps raw pointers and owns none of these objects. Holding each one through a
    // unique_ptr keeps its address fixed when a vector grows.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> cars;
    std::vector<std::unique_ptr<btDefaultMotionState>> motion;
    // Left at its defaults, which matches the VehicleTuning{} that OurWorld builds its cars from.
    // Change both together or the cars will differ.
    VehicleTuning t;

    btCollisionObject* Static(const Layout::Box& b, bool trigger) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(b.center.x, b.center.y, b.center.z)));
        // A trigger still takes part in overlap detection but pushes nothing. Rays can still hit
        // it, which is why Step tests this flag again.
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
        return objects.back().get();
    }

    explicit RawWorld(const Layout& l) {
        world.setGravity(btVector3(0, -9.81f, 0));
        Static(l.ground, false);
        for (auto& b : l.boxes) Static(b, false);
        for (auto& b : l.triggers) Static(b, true);
        // One compound serves every car, since they all have the same tuning. Moving the
        // unique_ptr into shapes at the end does not move the shape, so the pointers held by the
        // bodies stay valid.
        auto compound = std::make_unique<btCompoundShape>();
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(t.bodySize.x, t.bodySize.y, t.bodySize.z) * 0.5f));
        // A Bullet body has its origin at the centre of mass, so both boxes are lowered by
        // centerOfMass.y to keep their place relative to the car. The starting pose below is
        // raised by the same amount.
        compound->addChildShape(btTransform(btQuaternion::getIdentity(),
                                            btVector3(t.bodyCenter.x, t.bodyCenter.y - t.centerOfMass.y, t.bodyCenter.z)),
                                shapes.back().get());
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(t.cabinSize.x, t.cabinSize.y, t.cabinSize.z) * 0.5f));
        compound->addChildShape(btTransform(btQuaternion::getIdentity(),
                                            btVector3(t.cabinCenter.x, t.cabinCenter.y - t.centerOfMass.y, t.cabinCenter.z)),
                                shapes.back().get());
        // The inertia depends on the child boxes, so it is computed after both have been added.
        btVector3 inertia;
        compound->calculateLocalInertia(t.mass, inertia);
        for (const Vector3& p : l.cars) {
            // The body reads its starting pose from the motion state, so none is set on the body
            // itself.
            motion.push_back(std::make_unique<btDefaultMotionState>(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y + t.centerOfMass.y, p.z))));
            auto body = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(t.mass, motion.back().get(), compound.get(), inertia));
            body->setDamping(t.drag, t.angularDrag);
            // A sleeping body would be skipped by the solver and make the raw step look cheaper
            // than it is.
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            cars.push_back(std::move(body));
        }
        shapes.push_back(std::move(compound));
    }

    // The same work per wheel our wheels do: a ray, spring and damper, drive and side grip.
    void Step() {
        // The mount height is measured from the car's own origin, so the centre of mass is
        // subtracted below. The ray reaches down the full suspension travel plus the wheel radius.
        const float mount = CarBuilder::WheelMountHeight(t), reach = t.suspensionDistance + t.wheelRadius;
        for (auto& car : cars) {
            const btTransform& f = car->getWorldTransform();
            const btVector3 up = f.getBasis().getColumn(1), fwd = f.getBasis().getColumn(2);
            for (int i = 0; i < 4; ++i) {
                // Wheels 0 and 1 are at the front, 2 and 3 at the rear; even indices are on the
                // negative x side.
                const btVector3 local((i % 2 ? 0.5f : -0.5f) * t.track, mount - t.centerOfMass.y,
                                      i < 2 ? t.frontAxle : t.rearAxle);
                const btVector3 top = f * local, end = top - up * reach;
                btCollisionWorld::ClosestRayResultCallback ray(top, end);
                // addCollisionObject on a dynamics world puts objects in the static group by
                // default, while the cars are in the default group. The mask therefore keeps a ray
                // from hitting its own car or another one.
                ray.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
                world.rayTest(top, end, ray);
                // A wheel with no hit, or whose closest hit is a trigger, adds no force in this
                // step.
                if (!ray.hasHit() || ray.m_collisionObject->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)
                    continue;
                // The offset is taken from the centre of mass in world axes, the form both
                // getVelocityInLocalPoint and applyForce expect.
                const btVector3 rel = ray.m_hitPointWorld - car->getCenterOfMassPosition();
                const btVector3 v = car->getVelocityInLocalPoint(rel);
                // Compression is the part of the ray beyond the hit. With a reach of 0.6 and a hit
                // at fraction 0.75, travel is 0.15.
                const float travel = reach * (1.f - ray.m_closestHitFraction);
                // The damper adds force while the body sinks and removes it while it rises. The
                // floor at zero keeps the suspension from pulling the car down.
                const float force = std::max(0.f, t.spring * travel - t.damper * v.dot(up));
                const btVector3 side = up.cross(fwd);
                // Only the rear wheels drive. The value is constant, and the sum below caps it at
                // grip times the load on this wheel.
                const float drive = i >= 2 ? t.engineTorque * 8.f / t.wheelRadius : 0.f;
                // This is the force that would cancel a quarter of the car's sideways momentum in
                // one step, scaled by sideGrip. With mass 1000, side speed 1 and sideGrip 1 it is
                // 1000 * 0.25 / 0.02 = 12500, an impulse of 250 over the step.
                const float grip = -v.dot(side) * t.mass * 0.25f * t.sideGrip / kDt;
                car->applyForce(up * force + fwd * std::min(drive, t.grip * force) + side * grip, rel);
            }
        }
        // With zero substeps Bullet takes one step of exactly the given time, without accumulating
        // or interpolating. The forces added above are cleared once it is done.
        world.stepSimulation(kDt, 0, kDt);
    }
};

// --- Our layer ----------------------------------------------------------------------------------

struct OurWorld {
    Engine engine;
    PhysicsWorld physics;

    explicit OurWorld(const Layout& l) {
        auto box = [](const Layout::Box& b, bool trigger) {
            auto* go = GameObject::Create(trigger ? "Trigger" : "Block");
            go->transform()->SetPosition(b.center);
            auto* c = go->AddComponent<BoxCollider>();
            c->SetSize(b.size);
            c->SetIsTrigger(trigger);
        };
        box(l.ground, false);
        for (auto& b : l.boxes) box(b, false);
        for (auto& b : l.triggers) box(b, true);
        for (const Vector3& p : l.cars) {
            CarBuildOptions o;
            o.position = p;
            o.looks = false;
            CarController* car = CarBuilder::Build(VehicleTuning{}, {}, o);
            car->externalController = true;
            // The raw cars apply their drive on every step with no throttle input, so the gas is
            // held at 1 here and not touched again.
            car->gasInput = 1.f;
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Log::SetStderr(false);
    // The settings are a shared instance and the library may call this function several times, so
    // they are reset before any car is built.
    VehicleSettings::Instance().Reset();
    const Layout layout(static_cast<int>(state.range(0)));
    OurWorld ours(layout);
    RawWorld raw(layout);
    // Settle both and get the cars rolling before measuring.
    for (int i = 0; i < 50; ++i) {
        // Fifty steps of 0.02 make one simulated second in each world.
        ours.engine.Tick(kDt);
        raw.Step();
    }
    using Clock = std::chrono::steady_clock;
    double ourSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours.engine.Tick(kDt);
        const auto t1 = Clock::now();
        raw.Step();
        const auto t2 = Clock::now();
        ourSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        // Only our tick counts as the reported time, so the library chooses its iteration count
        // from that alone. The raw time shows up in the counters only. This call goes with
        // UseManualTime in the registration.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    // Total seconds become microseconds per step: 0.5 s over 1000 iterations gives 500.
    state.counters["us_ours"] = ourSeconds / n * 1e6;
    state.counters["us_raw_bullet"] = rawSeconds / n * 1e6;
    state.counters["ratio"] = rawSeconds > 0 ? ourSeconds / rawSeconds : 0.0;
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
