// The autopilot drives real cars on real courses through the on-screen buttons:
// each shipped course to its finish line, braking where its line asks; a tight
// turn the line's speeds ignore; every steering mode; a wall it cannot pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/level/CourseBuilder.h"
#include "app/level/LevelFile.h"
#include "engine/core/Content.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleButtons.h"
#include "engine/vehicle/VehicleCatalog.h"
#include "engine/vehicle/VehicleSceneManager.h"
#include "engine/vehicle/VehicleSettings.h"
#include "engine/vehicle/VehicleWheel.h"
#include "game/level/Autopilot.h"
#include "game/level/FinishTrigger.h"
#include "support/TestWorld.h"

namespace {

const std::filesystem::path kLevels = std::filesystem::path(STUNTYARD_SOURCE_CONTENT_DIR) / "levels";

// The catalog's first car, or the built-in tuning while the catalog is not there.
VehicleTuning FirstCatalogCar() {
    const std::string path = Content::Path("vehicles.json");
    if (!std::filesystem::exists(path)) return {};
    auto catalog = VehicleCatalog::Load(path);
    return catalog && catalog->count() > 0 ? catalog->At(0)->tuning : VehicleTuning{};
}

// A physics-only car as the garage would make it: body and cabin boxes, the
// controller with its tuning, four suspension points at the axles, tagged "Player".
CarController* MakeCar(const VehicleTuning& tu, const Vector3& position, const Quaternion& rotation) {
    BuildScope build;
    GameObject* go = GameObject::Create("Car");
    go->SetTag("Player");
    go->transform()->SetPositionAndRotation(position, rotation);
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
    // Mounted so the loaded springs hold the pivot on the ground.
    const float mount = tu.suspensionDistance + tu.wheelRadius - tu.mass * 9.81f / (4.f * tu.spring);
    for (int i = 0; i < 4; ++i) {
        GameObject* w = GameObject::Create("Wheel", go->transform());
        const bool rear = i >= 2;
        w->transform()->SetLocalPosition({(i % 2 ? 0.5f : -0.5f) * tu.track, mount, rear ? tu.rearAxle : tu.frontAxle});
        w->AddComponent<VehicleWheel>()->rear = rear;
    }
    return car;
}

// One driver on one car, with the scene's on-screen buttons.
struct Drive {
    TestWorld w;
    PhysicsWorld physics;
    VehicleButtons* buttons = nullptr;
    CarController* car = nullptr;
    Autopilot* pilot = nullptr;

    Drive() {
        VehicleSettings::Instance().Reset();
        VehicleSceneManager::Instance().Reset();
        FinishTrigger::FinishLineCrossed = false;
    }
    ~Drive() { VehicleSettings::Instance().Reset(); }

    void Start(const Vector3& at, const Quaternion& facing, std::vector<DrivingLinePoint> line) {
        BuildScope build;
        buttons = GameObject::Create("VehicleButtons")->AddComponent<VehicleButtons>();
        car = MakeCar(FirstCatalogCar(), at, facing);
        pilot = car->gameObject()->AddComponent<Autopilot>();
        pilot->car = car;
        pilot->buttons = buttons;
        pilot->SetLine(std::move(line));
    }
    Vector3 position() const { return car->transform()->position(); }
};

// A flat, solid slab whose top is at height 0.
void Ground(Vector3 centre, Vector3 size) {
    GameObject* g = GameObject::Create("Ground");
    g->transform()->SetPosition(centre - Vector3{0, 0.5f * size.y, 0});
    g->AddComponent<BoxCollider>()->SetSize(size);
}

// Distance from p to the polyline, seen from above.
float OffLine(const Vector3& p, const std::vector<DrivingLinePoint>& line) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        Vector3 a = line[i].position, b = line[i + 1].position;
        a.y = b.y = 0.f;
        const Vector3 q{p.x, 0.f, p.z};
        const Vector3 ab = b - a;
        const float t = Mathf::Clamp01(Vector3::Dot(q - a, ab) / std::max(1e-6f, ab.sqrMagnitude()));
        best = std::min(best, Vector3::Distance(q, a + ab * t));
    }
    return best;
}

// What a run looked like, step by step.
struct Trace {
    float seconds = 0.f;
    float lowest = 1e9f;
    float worstOffLine = 0.f;
    float fastest = 0.f;
    bool nextPointWentBack = false;
    // Per line point: speed when the car passed it (km/h), and whether the brake
    // button was pressed on the way there from the point before.
    std::vector<std::optional<float>> passSpeed;
    std::vector<bool> brakedBefore;
    std::vector<float> fastestBefore;
};

// Steps until the line is driven or `limit` simulated seconds pass.
Trace DriveLine(Drive& d, float limit) {
    Trace t;
    const auto& line = d.pilot->line();
    t.passSpeed.resize(line.size());
    t.brakedBefore.assign(line.size(), false);
    t.fastestBefore.assign(line.size(), 0.f);
    int next = d.pilot->nextPoint();
    const int frames = static_cast<int>(limit / d.w.dt());
    for (int i = 0; i < frames && !d.pilot->finished(); ++i) {
        d.w.Tick();
        const float kmh = d.car->forwardSpeed();
        const Vector3 p = d.position();
        t.seconds += static_cast<float>(d.w.dt());
        t.lowest = std::min(t.lowest, p.y);
        t.worstOffLine = std::max(t.worstOffLine, OffLine(p, line));
        t.fastest = std::max(t.fastest, kmh);
        const int now = d.pilot->finished() ? static_cast<int>(line.size()) : d.pilot->nextPoint();
        if (now < next) t.nextPointWentBack = true;
        for (int k = next; k < now; ++k) t.passSpeed[static_cast<size_t>(k)] = kmh;
        next = std::max(next, now);
        if (next < static_cast<int>(line.size())) {
            if (d.buttons->brakePressed) t.brakedBefore[static_cast<size_t>(next)] = true;
            t.fastestBefore[static_cast<size_t>(next)] = std::max(t.fastestBefore[static_cast<size_t>(next)], kmh);
        }
    }
    return t;
}

// --- Shipped courses ------------------------------------------------------------------------------

struct CourseCase {
    const char* level;
    float limitSeconds;  // simulated time the run may take
    int slowPoint;       // a line point it must brake for (a tight turn, or the stop)
    // Set while a fault outside the driver keeps the course from being driven.
    const char* blockedBy = nullptr;
};

class AutopilotCourse : public ::testing::TestWithParam<CourseCase> {};

TEST_P(AutopilotCourse, DrivesToTheFinishAndBrakesWhereTheLineAsks) {
    const CourseCase c = GetParam();
    if (c.blockedBy) GTEST_SKIP() << c.blockedBy;
    std::string problem;
    auto level = LevelFile::Load(kLevels / (std::string(c.level) + ".json"), &problem);
    ASSERT_TRUE(level) << problem;

    Drive d;
    BuiltCourse course = CourseBuilder::Build(*level);
    ASSERT_FALSE(course.finishLines.empty());
    course.finishLines.front()->AddComponent<FinishTrigger>();
    Transform* start = course.data.StartingPosition.get();
    d.Start(start->position(), start->rotation(), course.drivingLine);
    const auto& line = d.pilot->line();
    ASSERT_LT(c.slowPoint, static_cast<int>(line.size()));

    const Trace t = DriveLine(d, c.limitSeconds);
    const Vector3 p = d.position();
    EXPECT_TRUE(d.pilot->finished()) << c.level << ": stopped at next point " << d.pilot->nextPoint() << ", car at ("
                                     << p.x << ", " << p.y << ", " << p.z << ") after " << t.seconds << " s";
    EXPECT_TRUE(FinishTrigger::FinishLineCrossed) << c.level;
    EXPECT_GT(t.lowest, start->position().y - 2.f) << c.level << ": the car fell off the course";
    EXPECT_EQ(d.pilot->retries(), 0) << c.level << ": it got stuck on the way";
    EXPECT_FALSE(t.nextPointWentBack);
    EXPECT_FLOAT_EQ(d.pilot->distanceToEnd(), 0.f);

    // It came in faster than the point asks, braked on the way and met the speed.
    const size_t k = static_cast<size_t>(c.slowPoint);
    const float asked = line[k].speed;
    EXPECT_GT(t.fastestBefore[k], asked + 15.f) << "the case does not test braking";
    EXPECT_TRUE(t.brakedBefore[k]) << c.level << ": no brake before point " << k;
    ASSERT_TRUE(t.passSpeed[k]) << c.level << ": never passed point " << k;
    EXPECT_LE(*t.passSpeed[k], asked + 8.f) << c.level << ": too fast at point " << k;

    // Stopped at the end and holding there.
    d.w.Seconds(3);
    EXPECT_LT(std::fabs(d.car->forwardSpeed()), 3.f);
    EXPECT_TRUE(d.buttons->handbrakePressed);
    EXPECT_FALSE(d.buttons->gasPressed);
}

INSTANTIATE_TEST_SUITE_P(ShippedCourses, AutopilotCourse,
                         ::testing::Values(CourseCase{"Level_1", 60.f, 5}, CourseCase{"Level_11", 60.f, 3},
                                           CourseCase{"Level_1_GT", 60.f, 3,
                                                      "wheel rays miss the 640 m strip box (Bullet's convex ray "
                                                      "test on very long boxes); the car sinks and crashes"}),
                         [](const auto& info) { return std::string(info.param.level); });

// --- A tight turn the line's speeds ignore ----------------------------------------------------------

struct SteeringCase {
    const char* name;
    VehicleControllerType controls;
    MobileSteeringMode mode;
};

class AutopilotSteering : public ::testing::TestWithParam<SteeringCase> {};

// 100 m straight, a right-hand quarter circle of radius 12 m, 80 m straight, all at 120 km/h.
std::vector<DrivingLinePoint> HairpinLine() {
    std::vector<DrivingLinePoint> line;
    line.push_back({{0, 0, 0}, 120.f});
    line.push_back({{0, 0, 100}, 120.f});
    const Vector3 centre{12, 0, 100};
    for (int deg = 15; deg <= 90; deg += 15) {
        const float a = static_cast<float>(deg) * Mathf::Deg2Rad;
        line.push_back({centre + Vector3{-12.f * std::cos(a), 0, 12.f * std::sin(a)}, 120.f});
    }
    line.push_back({{92, 0, 112}, 120.f});
    return line;
}

TEST_P(AutopilotSteering, BrakesForATightTurnAndStaysOnTheLine) {
    const SteeringCase c = GetParam();
    Drive d;
    VehicleSettings::Instance().controllerType = c.controls;
    VehicleSettings::Instance().mobileController = c.mode;
    {
        BuildScope build;
        Ground({40, 0, 60}, {200, 1, 200});
    }
    d.Start({0, 0, 0}, Quaternion::identity(), HairpinLine());
    const Trace t = DriveLine(d, 40.f);

    EXPECT_TRUE(d.pilot->finished()) << c.name;
    EXPECT_GT(t.fastest, 70.f) << c.name << ": it never got going on the straight";
    // The turn's first point: braked on the straight before it.
    EXPECT_TRUE(t.brakedBefore[2]) << c.name;
    // Through the turn at about what 6 m/s² sideways allows on 12 m (30 km/h).
    for (size_t k = 3; k <= 6; ++k) {
        ASSERT_TRUE(t.passSpeed[k]) << c.name << " point " << k;
        EXPECT_LT(*t.passSpeed[k], 42.f) << c.name << " point " << k;
    }
    EXPECT_LT(t.worstOffLine, 3.f) << c.name;

    // The steering mode it found is given back when it stops driving.
    d.pilot->SetEnabled(false);
    EXPECT_EQ(VehicleSettings::Instance().controllerType, c.controls) << c.name;
    EXPECT_EQ(VehicleSettings::Instance().mobileController, c.mode) << c.name;
    EXPECT_FALSE(d.buttons->handbrakePressed || d.buttons->gasPressed || d.buttons->leftPressed ||
                 d.buttons->rightPressed);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AutopilotSteering,
    ::testing::Values(SteeringCase{"TouchButtons", VehicleControllerType::Mobile, MobileSteeringMode::TouchScreen},
                      SteeringCase{"SteeringWheel", VehicleControllerType::Mobile, MobileSteeringMode::SteeringWheel},
                      SteeringCase{"Keyboard", VehicleControllerType::Keyboard, MobileSteeringMode::TouchScreen},
                      SteeringCase{"Tilt", VehicleControllerType::Mobile, MobileSteeringMode::Gyro}),
    [](const auto& info) { return std::string(info.param.name); });

// --- No way through -----------------------------------------------------------------------------------

TEST(Autopilot, BacksUpWhenStuckThenGivesUpWithALine) {
    Drive d;
    {
        BuildScope build;
        Ground({0, 0, 50}, {60, 1, 140});
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({0, 1.5f, 25});
        wall->AddComponent<BoxCollider>()->SetSize({60, 3, 1});
    }
    d.Start({0, 0, 0}, Quaternion::identity(), {{{0, 0, 0}, 40.f}, {{0, 0, 100}, 40.f}});
    d.pilot->stuckSeconds = 2.f;
    d.pilot->maxRetries = 2;

    bool reversed = false;
    const bool gaveUp = d.w.TickUntil(
        [&] {
            if (d.pilot->state() == Autopilot::State::Reversing && d.car->forwardSpeed() < -2.f) reversed = true;
            return d.pilot->gaveUp();
        },
        3000);
    ASSERT_TRUE(gaveUp) << "state " << static_cast<int>(d.pilot->state());
    EXPECT_TRUE(reversed) << "it never backed up";
    EXPECT_EQ(d.pilot->retries(), 2);
    EXPECT_TRUE(d.w.log().Contains("Autopilot: no progress for 2 s near line point 1"));
    EXPECT_TRUE(d.w.log().Contains("Autopilot: gave up near line point 1"));
    EXPECT_LT(d.position().z, 25.f);
    EXPECT_FALSE(d.buttons->gasPressed || d.buttons->brakePressed);
}

TEST(Autopilot, RefusesALineOfOnePoint) {
    Drive d;
    {
        BuildScope build;
        Ground({0, 0, 0}, {40, 1, 40});
    }
    d.Start({0, 0, 0}, Quaternion::identity(), {{{0, 0, 10}, 40.f}});
    d.w.Seconds(1);
    EXPECT_EQ(d.pilot->state(), Autopilot::State::Idle);
    EXPECT_TRUE(d.w.log().Contains("Autopilot: a driving line needs at least two points, got 1"));
    EXPECT_FALSE(d.buttons->gasPressed);
    EXPECT_LT(d.car->speed, 1.f);
}

}  // namespace
