/*
 * Drives a physics car by writing its inputs, stepping the world and reading back speed, pose,
 * ground contact and sound level. The CarDriving tests cover motion, the CarHooks tests replace
 * callbacks on the VehicleSettings singleton, and the CarAudio test watches the engine sources.
 * VehicleScene resets that singleton when it is built and when it is destroyed, so hooks must be
 * set after the scene exists and do not reach the next one. Several tests compare two runs, each
 * in a scene of its own.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/vehicle/VehicleButtons.h"
#include "engine/vehicle/VehicleTestScene.h"
#include "engine/vehicle/VehicleWheel.h"

namespace {

// The cap for StepsUntil: at 50 steps per second, 3000 steps are 60 s.
constexpr int kMinute = 3000;  // fixed steps

TEST(CarDriving, FullGasOnTheFlatReachesTopSpeedAndReportsBodySpeedInKmh) {
    VehicleScene s;
    s.Ground();
    CarController* car = s.Car();
    float hookSpeed = -1.f;
    int hookCalls = 0;
    // Set before settling so that the call count below takes in every step from the first. The
    // address check ignores calls for another car.
    VehicleSettings::Instance().onSpeedStep = [&](CarController& c, float kmh) {
        if (&c == car) hookSpeed = kmh, ++hookCalls;
    };
    s.Settle();
    EXPECT_TRUE(car->OnGround);
    EXPECT_LT(car->speed, 0.5f) << "a parked car settles on its springs";
    EXPECT_NEAR(car->transform()->position().y, 0.f, 0.03f) << "the pivot rests on the ground";

    const VehicleTuning& t = car->tuning();
    car->gasInput = 1.f;
    // StepsUntil returns kMinute + 1 when the speed is never reached, so the check below tells a
    // timeout from success on the last step.
    const int steps = s.StepsUntil([&] { return car->speed >= t.maxspeed - t.topSpeedTolerance; }, kMinute);
    ASSERT_LE(steps, kMinute) << "never reached " << t.maxspeed << " km/h; got " << car->speed;
    // Held at full gas, it stays in the band and runs straight.
    for (int i = 0; i < 250; ++i) {
        s.Steps(1);
        ASSERT_NEAR(car->speed, t.maxspeed, t.topSpeedTolerance) << "step " << i;
    }
    // 3.6 turns metres per second into km/h: 10 m/s reads as 36.
    EXPECT_NEAR(car->speed, car->rigid()->velocity().magnitude() * 3.6f, 1e-3f);
    EXPECT_FLOAT_EQ(hookSpeed, car->speed) << "the speed listener hears every car each physics step";
    // 50 steps come from Settle's default, `steps` from the run-up and 250 from the hold loop.
    // StepsUntil tests before it ticks, so its result is exactly the number of ticks made.
    EXPECT_EQ(hookCalls, 50 + steps + 250);
    EXPECT_NEAR(car->transform()->position().x, 0.f, 0.2f) << "no pull to one side";
    EXPECT_GT(car->transform()->up().y, 0.999f);
}

TEST(CarDriving, SteersAndBrakesToAStop) {
    VehicleScene s;
    // A square centred on the origin leaves room to turn; the default strip is just 60 wide.
    s.Ground(0.f, {1000, 1, 1000}, {0, 0, 0});
    CarController* car = s.Car();
    s.Settle();
    car->gasInput = 1.f;
    ASSERT_LE(s.StepsUntil([&] { return car->speed >= 80.f; }, kMinute), kMinute);
    car->gasInput = 0.3f;
    car->steerInput = 1.f;
    s.Steps(100);
    const Vector3 f = car->transform()->forward();
    // For a level car, x above 0.5 means the nose has turned more than 30 degrees from +Z.
    EXPECT_GT(f.x, 0.5f) << "full right lock for 2 s turns the nose well to the right";
    EXPECT_GT(car->transform()->up().y, 0.98f) << "and the car stays on its wheels";

    car->steerInput = 0.f;
    car->gasInput = 0.f;
    car->brakeInput = 1.f;
    const int stop = s.StepsUntil([&] { return car->speed < 1.f; }, kMinute);
    EXPECT_LT(stop, 200) << "brakes stop the car from about 80 km/h within 4 s";
    car->brakeInput = 0.f;
    // The handbrake takes over from the foot brake, so this part shows that it keeps the stopped
    // car from rolling off.
    car->handbrakeInput = 1.f;
    s.Steps(50);
    EXPECT_LT(car->speed, 1.f);
}

TEST(CarDriving, OffARampTheGroundStateGoesOffAndBackOnAtTheLanding) {
    VehicleScene s;
    s.Ground();
    // Rising 2.5 over a length of 14, the ramp is about 10 degrees steep and ends at z = 134.
    s.Ramp({0, 0, 120}, 14.f, 2.5f);
    CarController* car = s.Car();
    s.Settle();
    car->gasInput = 1.f;
    std::vector<std::pair<int, bool>> changes;  // step, new ground state
    bool ground = car->OnGround;
    float lowestUp = 1.f;
    for (int i = 0; i < 600; ++i) {
        s.Steps(1);
        // Logs changes of state, not every step. The inner assignment stores the new state in
        // `ground` while adding it to the entry, ready for the next comparison.
        if (car->OnGround != ground) changes.push_back({i, ground = car->OnGround});
        lowestUp = std::min(lowestUp, car->transform()->up().y);
    }
    // An assert, because the checks below index both entries.
    ASSERT_EQ(changes.size(), 2u) << "one take-off, one landing, no bounce";
    EXPECT_FALSE(changes[0].second);
    EXPECT_TRUE(changes[1].second);
    // 25 steps are half a second in the air.
    EXPECT_GT(changes[1].first - changes[0].first, 25) << "a real flight, not a bump";
    EXPECT_GT(car->transform()->position().z, 180.f) << "landed well past the ramp";
    EXPECT_GT(lowestUp, 0.9f) << "flies and lands nose first, never tipping over";
    EXPECT_GT(car->transform()->up().y, 0.999f);
    EXPECT_NEAR(car->transform()->position().x, 0.f, 1.f);
}

TEST(CarDriving, RunsAreRepeatableStepForStep) {
    // The scene is local to the lambda, so the first run is torn down before the second begins and
    // neither can affect the other.
    auto run = [] {
        VehicleScene s;
        s.Ground();
        s.Ramp({0, 0, 60}, 14.f, 2.5f);
        CarController* car = s.Car();
        car->gasInput = 1.f;
        car->steerInput = 0.1f;
        s.Steps(400);
        return std::make_pair(car->transform()->position(), car->transform()->rotation());
    };
    const auto a = run(), b = run();
    // Compared exactly, not within a tolerance, so the smallest drift between the runs fails. The
    // ramp and the slight steer bring a jump and uneven wheel loads into the comparison.
    EXPECT_EQ(a.first.x, b.first.x);
    EXPECT_EQ(a.first.y, b.first.y);
    EXPECT_EQ(a.first.z, b.first.z);
    EXPECT_EQ(a.second.w, b.second.w);
}

// Speed gained over 3 s from a standstill on the flat, with the test's setup applied.
struct DriveCase {
    const char* name;
    // Runs after the car has settled and just before the timed stretch, so its inputs act for the
    // whole of it.
    std::function<void(VehicleScene&, CarController&)> setup;
};

// Returns the final speed in km/h. As the car starts at rest on its springs, that is also the
// speed gained.
float SpeedAfter(const DriveCase& c, float seconds = 3.f) {
    VehicleScene s;
    s.Ground();
    CarController* car = s.Car();
    s.Settle();
    c.setup(s, *car);
    s.w.Seconds(seconds);
    return car->speed;
}

TEST(CarDriving, DriveComesOnlyFromARunningEnabledEngine) {
    const float normal = SpeedAfter({"gas", [](VehicleScene&, CarController& car) { car.gasInput = 1.f; }});
    EXPECT_GT(normal, 40.f);
    // Every case holds full gas, so the missing drive can be put down to the one thing it switches
    // off.
    const DriveCase none[] = {
        {"killed engine", [](VehicleScene&, CarController& car) { car.gasInput = 1.f, car.KillEngine(); }},
        {"switched off", [](VehicleScene&, CarController& car) { car.canControl = false, car.gasInput = 1.f; }},
        {"component disabled", [](VehicleScene&, CarController& car) { car.gasInput = 1.f, car.SetEnabled(false); }},
        {"no wheels enabled", [](VehicleScene&, CarController& car) {
             car.gasInput = 1.f;
             for (VehicleWheel* w : car.wheels()) w->SetEnabled(false);
         }},
    };
    for (const DriveCase& c : none) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(SpeedAfter(c), 1.f);
    }
    // Killing and restarting the engine before the gas goes on must leave nothing behind: the
    // speed has to match the plain run within 0.5 km/h.
    const float restarted = SpeedAfter({"restarted", [](VehicleScene&, CarController& car) {
                                            car.KillEngine();
                                            car.StartEngine();
                                            car.gasInput = 1.f;
                                        }});
    EXPECT_NEAR(restarted, normal, 0.5f);
}

TEST(CarDriving, ABoostInputAboveTwoAcceleratesHarderAndRaisesTheTopSpeed) {
    // The gas is the same in both runs, so the boost value is the one difference between them.
    auto withBoost = [](float boost) {
        return DriveCase{"boost", [boost](VehicleScene&, CarController& car) {
                             car.gasInput = 1.f;
                             car.boostInput = boost;
                         }};
    };
    const float plain = SpeedAfter(withBoost(1.f), 4.f);
    const float boosted = SpeedAfter(withBoost(2.5f), 4.f);
    EXPECT_GT(boosted, plain * 1.25f);

    // The acceleration runs end after 4 s, so the raised limit needs a fresh scene and a longer
    // run.
    VehicleScene s;
    s.Ground();
    CarController* car = s.Car();
    car->gasInput = 1.f;
    car->boostInput = 2.5f;
    const VehicleTuning& t = car->tuning();
    EXPECT_LE(s.StepsUntil([&] { return car->speed > t.maxspeed + t.boostSpeed - t.topSpeedTolerance; }, kMinute),
              kMinute);
    // The car starts this part above its normal limit, so 20 s are given for the extra speed to
    // fade, and the band is twice as wide as usual.
    car->boostInput = 1.f;
    s.w.Seconds(20);
    EXPECT_NEAR(car->speed, t.maxspeed, t.topSpeedTolerance * 2.f) << "back to the normal limit after the boost";
}

TEST(CarHooks, TheBrakeZoneHoldsTheDragSoTheCarSlowsWithoutBraking) {
    auto coast = [](bool inZone) {
        VehicleScene s;
        s.Ground();
        CarController* car = s.Car();
        bool zone = false;  // entered once the car is up to speed
        // Captures the flag by reference, so changing `zone` later takes effect without setting
        // the hook again.
        VehicleSettings::Instance().brakeZoneActive = [&] { return zone; };
        car->gasInput = 1.f;
        // EXPECT rather than ASSERT, because a fatal GoogleTest assertion cannot be used in a
        // lambda that returns a value.
        EXPECT_LE(s.StepsUntil([&] { return car->speed >= 120.f; }, kMinute), kMinute);
        car->gasInput = 0.f;
        zone = inZone;
        const float before = car->speed;
        s.w.Seconds(2);
        // Read after 2 s in the zone, so the raised drag must last and not just be set once on
        // entry.
        EXPECT_FLOAT_EQ(car->rigid()->drag(), inZone ? 0.5f : car->tuning().drag);
        EXPECT_EQ(car->brakeInput, 0.f);
        return before - car->speed;
    };
    const float free = coast(false), braked = coast(true);
    // Compares speed lost, not speed left: if coasting sheds 10 km/h, the zone has to shed more
    // than 70.
    EXPECT_GT(braked, free + 60.f) << "a drag of 0.5 sheds far more speed than coasting";
}

TEST(CarHooks, OnScreenButtonsDriveTheCarAndTheFullThrottleHookNeedsNoPedal) {
    struct Case {
        const char* name;
        bool fullThrottle;
        bool gasPressed;
        bool moves;
    } cases[] = {
        {"nothing pressed", false, false, false},
        {"gas pressed", false, true, true},
        {"boosting, no pedal", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleScene s;
        s.Ground();
        auto* buttons = GameObject::Create("VehicleButtons")->AddComponent<VehicleButtons>();
        CarController* car = s.Car();
        // VehicleScene::Car turns external control on so that tests can write inputs directly.
        // Here it must be off for the car to take its gas from the buttons.
        car->externalController = false;
        VehicleSettings::Instance().fullThrottle = [&] { return c.fullThrottle; };
        buttons->gasPressed = c.gasPressed;
        s.w.Seconds(2);
        EXPECT_EQ(buttons->gasInput, c.moves ? 1.f : 0.f);
        EXPECT_EQ(car->gasInput, buttons->gasInput);
        if (c.moves)
            EXPECT_GT(car->speed, 20.f);
        else
            EXPECT_LT(car->speed, 1.f);
    }
}

TEST(CarHooks, TheHoldGasHookLeavesTheGasAsCodeSetItAndTheNitroValueIsTheBoost) {
    VehicleScene s;
    s.Ground();
    auto* buttons = GameObject::Create("VehicleButtons")->AddComponent<VehicleButtons>();
    CarController* car = s.Car();
    car->externalController = false;
    bool hold = true;
    VehicleSettings::Instance().holdGasInput = [&] { return hold; };
    VehicleSettings::Instance().fullThrottle = [] { return true; };  // checked after the hold
    // Neither 0 nor 1, so a hook that released the pedal or forced full throttle would show up.
    buttons->gasInput = 0.4f;
    buttons->nitroInput = 2.5f;
    s.Steps(10);
    EXPECT_FLOAT_EQ(buttons->gasInput, 0.4f);
    EXPECT_FLOAT_EQ(car->gasInput, 0.4f);
    EXPECT_FLOAT_EQ(car->boostInput, 2.5f);
    // With the hold gone, the full throttle hook that was set all along takes over and lifts the
    // gas from 0.4 to 1.
    hold = false;
    s.Steps(2);
    EXPECT_FLOAT_EQ(car->gasInput, 1.f);
}

TEST(CarHooks, TheJumpHookHoldsOffTheOverturnReset) {
    for (bool jumping : {false, true}) {
        SCOPED_TRACE(jumping ? "jumping" : "not jumping");
        VehicleScene s;
        s.Ground();
        // Starts 1.5 above the ground so that there is room to turn it over on the next lines.
        CarController* car = s.Car({}, {0, 1.5f, 0});
        VehicleSettings::Instance().jumpInProgress = [&] { return jumping; };
        car->transform()->SetRotation(Quaternion::Euler(0, 0, 180));  // on its roof
        // One second past the reset time, so a reset that is going to happen has had time to
        // finish.
        s.w.Seconds(car->tuning().resetTime + 1.f);
        // Compares two truth values: without a jump the car must be upright again, and with one it
        // must still be overturned.
        EXPECT_EQ(car->transform()->up().y > 0.9f, !jumping);
    }
}

TEST(CarAudio, TakesTheStoredVolumeAtCreationAndIsSilentWhenOffOrKilled) {
    VehicleScene s;
    s.Ground();
    // Must be set before the car is built, since the volume is read at creation.
    VehicleSettings::Instance().storedAudioVolume = [] { return 0.4f; };
    CarController* car = s.Car();
    EXPECT_FLOAT_EQ(car->audioVolume, 0.4f);
    car->gasInput = 1.f;
    s.Steps(30);
    // Takes the highest volume of the three engine sources, skipping those that do not exist; with
    // no source at all it gives 0.
    auto loudest = [&] {
        float v = 0.f;
        for (int i = 0; i < 3; ++i)
            if (AudioSource* src = car->engineSource(i)) v = std::max(v, src->volume());
        return v;
    };
    EXPECT_GT(loudest(), 0.f);
    EXPECT_LE(loudest(), 0.4f);
    car->audioType = VehicleAudioType::Off;
    s.Steps(2);
    EXPECT_EQ(loudest(), 0.f);
    // Sound is switched back on before the kill, so the second silence comes from the dead engine
    // and not from the Off setting.
    car->audioType = VehicleAudioType::ThreeSource;
    car->KillEngine();
    s.Steps(2);
    EXPECT_EQ(loudest(), 0.f);
}

}  // namespace
