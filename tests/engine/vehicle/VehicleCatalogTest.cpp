/*
 * Tests the vehicle catalog from its text to the driven car. The shipped content is loaded and
 * each car in it is built and driven in a scene of its own, then the spread of the tunings is
 * compared. Small JSON texts check parsing and defaults, and broken files check that loading fails
 * with a single clear log line. TestWorld supplies the log those checks read, so one must exist
 * before a load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/vehicle/VehicleTestScene.h"

namespace {

TEST(VehicleCatalog, EveryCarOfTheContentLoadsAndDrives) {
    TestWorld quiet;
    auto catalog = VehicleCatalog::LoadContent();
    // Adds the last log line as the reason for a failure; back() on an empty list would be
    // undefined, hence the check.
    ASSERT_TRUE(catalog) << (quiet.log().Lines().empty() ? "" : quiet.log().Lines().back());
    // Without a minimum count, an empty catalog would let the loop below pass without driving
    // anything.
    ASSERT_GE(catalog->count(), 8);
    for (const VehicleDefinition& def : catalog->vehicles()) {
        SCOPED_TRACE(def.id);
        const VehicleTuning& t = def.tuning;
        VehicleScene s;
        s.Ground();
        CarBuildOptions o;
        o.looks = false;
        CarController* car = CarBuilder::Build(def, o);
        // The car comes straight from CarBuilder, not from VehicleScene::Car, so the test has to
        // claim its inputs itself.
        car->externalController = true;
        EXPECT_EQ(car->gameObject()->name(), def.id);
        s.Settle();
        EXPECT_TRUE(car->OnGround);
        EXPECT_NEAR(car->transform()->position().y, 0.f, 0.03f) << "rests with its pivot on the ground";
        car->gasInput = 1.f;
        // 3000 steps are 60 s; a car that never gets there makes StepsUntil return 3001.
        ASSERT_LE(s.StepsUntil([&] { return car->speed >= t.maxspeed - t.topSpeedTolerance; }, 3000), 3000)
            << "top speed " << t.maxspeed << " never reached; got " << car->speed;
        s.Steps(100);
        EXPECT_NEAR(car->speed, t.maxspeed, t.topSpeedTolerance);
        EXPECT_GT(car->transform()->up().y, 0.99f);
        EXPECT_NEAR(car->transform()->position().x, 0.f, 0.5f);
        car->gasInput = 0.f;
        car->brakeInput = 1.f;
        EXPECT_LE(s.StepsUntil([&] { return car->speed < 1.f; }, 400), 400) << "stops within 8 s";
    }
}

TEST(VehicleCatalog, CarsDifferWhereThePlayerFeelsIt) {
    TestWorld quiet;
    auto catalog = VehicleCatalog::LoadContent();
    ASSERT_TRUE(catalog);
    // Collects one tuning value from every car, chosen by the function passed in.
    auto by = [&](auto key) {
        std::vector<float> v;
        for (auto& d : catalog->vehicles()) v.push_back(key(d.tuning));
        return v;
    };
    // Largest value divided by smallest: masses of 800 and 3200 give 4. The list must not be
    // empty, and the values must be above zero.
    auto spread = [](std::vector<float> v) { return *std::max_element(v.begin(), v.end()) / *std::min_element(v.begin(), v.end()); };
    EXPECT_GT(spread(by([](const VehicleTuning& t) { return t.mass; })), 3.f);
    EXPECT_GT(spread(by([](const VehicleTuning& t) { return t.maxspeed; })), 2.f);
    EXPECT_GT(spread(by([](const VehicleTuning& t) { return t.wheelRadius; })), 2.f);
}

TEST(VehicleCatalog, KeepsWholeRowsAndUnknownFields) {
    std::string error;
    auto c = VehicleCatalog::Parse(R"({"about": "x", "vehicles": [
        {"id": "a", "name": "A", "price": 500, "stats": {"speed": 40},
         "tuning": {"mass": 900, "maxspeed": 120, "engineTorque": 200, "drive": "all"},
         "colors": {"body": "#102030"}}]})",
                                   &error);
    ASSERT_TRUE(c) << error;
    // Price and stats are not part of the tuning, yet they stay readable in the raw row.
    EXPECT_EQ(c->Row(0)["price"], 500);
    EXPECT_EQ(c->Row(0)["stats"]["speed"], 40);
    // The catalog has one vehicle, so index 1 is past the end and gives a JSON null.
    EXPECT_TRUE(c->Row(1).is_null());
    const VehicleDefinition* a = c->Find("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->tuning.mass, 900.f);
    EXPECT_EQ(a->tuning.drive, DriveWheels::All);
    EXPECT_EQ(a->tuning.wheelRadius, VehicleTuning{}.wheelRadius) << "fields left out keep their defaults";
    EXPECT_EQ(a->colors.body, Color::Hex(0x102030));
}

TEST(VehicleCatalog, ABadFileOrRowGivesOneLineNamingTheFileAndTheProblem) {
    // A complete tuning to splice into rows whose error lies elsewhere, so that the expected
    // problem is the one reported.
    const std::string ok = R"("tuning": {"mass": 900, "maxspeed": 120, "engineTorque": 200})";
    struct Case {
        std::string text;
        std::string problem;
    } cases[] = {
        {"{ not json", "is not valid JSON"},
        {R"({"cars": []})", "must be an object with a \"vehicles\" array"},
        {R"({"vehicles": [{"name": "A", )" + ok + "}]}", "vehicle 0: id must be a non-empty string"},
        {R"({"vehicles": [{"id": "a", "name": "A", )" + ok + R"(}, {"id": "a", "name": "B", )" + ok + "}]}",
         "vehicle 1 (\"a\"): id is used twice"},
        {R"({"vehicles": [{"id": "a", "name": "A", "tuning": {"maxspeed": 120, "engineTorque": 200}}]})",
         "vehicle 0 (\"a\"): tuning.mass is missing"},
        {R"({"vehicles": [{"id": "a", "name": "A", "tuning": {"mass": -5, "maxspeed": 120, "engineTorque": 200}}]})",
         "vehicle 0 (\"a\"): tuning.mass must be between 1 and 100000"},
        {R"({"vehicles": [{"id": "a", "name": "A", "tuning": {"mass": 900, "maxspeed": 120, "engineTorque": 200, "drive": "left"}}]})",
         "tuning.drive must be \"front\", \"rear\" or \"all\""},
        {R"({"vehicles": [{"id": "a", "name": "A", "tuning": {"mass": 900, "maxspeed": 120, "engineTorque": 200, "frontAxle": -2}}]})",
         "tuning.frontAxle must lie ahead of rearAxle"},
        {R"({"vehicles": [{"id": "a", "name": "A", )" + ok + R"(, "colors": {"body": "red"}}]})",
         "colors.body must be a colour written \"#rrggbb\""},
    };
    const auto path = std::filesystem::temp_directory_path() / "stuntyard_vehicles_test.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        // A new world for each case starts with an empty log, which the check for exactly one line
        // relies on.
        TestWorld w;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it. Opening it also wipes the previous case.
        std::ofstream(path) << c.text;
        EXPECT_FALSE(VehicleCatalog::Load(path.string()));
        const auto lines = w.log().Lines();
        // An assert, because the checks below read lines[0].
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("Vehicle catalog " + path.string() + ": "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
    }
    std::filesystem::remove(path);
    TestWorld w;
    // A file that cannot be opened must be reported with its path too, like one with bad content.
    EXPECT_FALSE(VehicleCatalog::Load("/nonexistent/vehicles.json"));
    EXPECT_TRUE(w.log().Contains("Vehicle catalog /nonexistent/vehicles.json: cannot be read"));
}

}  // namespace
