#include <gtest/gtest.h>


#include "engine/input/InputScript.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/DistanceManager.h"
#include "scenarios/GamePlayRun.h"

namespace {

// Level roots still present under the scene's "Levels" object.
std::vector<std::string> LevelRoots() {
    std::vector<std::string> out;
    GameObject* levels = GameObject::Find("Levels");
    if (!levels) return out;
    for (int i = 0; i < levels->transform()->childCount(); ++i)
        out.push_back(levels->transform()->GetChild(i)->gameObject()->name());
    return out;
}

struct SlotCase {
    const char* name;
    int mode, slot;
    std::function<void(JsonGameData&)> config;
    const char* level;
    const char* startEvent;
};

class GamePlaySceneSlots : public ::testing::TestWithParam<SlotCase> {};

// The scene plays the level the configuration puts in the chosen slot, keeps only
// that level and sends the mode's level-start event.
TEST_P(GamePlaySceneSlots, PlaysTheConfiguredLevelAndSendsTheStartEvent) {
    const SlotCase& c = GetParam();
    GamePlayRun::Options o;
    o.mode = c.mode;
    o.slot = c.slot;
    o.config = c.config;
    GamePlayRun run(o);
    ASSERT_TRUE(run.UntilInLevel());
    run.Frames(2);
    EXPECT_EQ(run.playedLevel(), c.level);
    EXPECT_EQ(LevelRoots(), std::vector<std::string>{c.level});
    EXPECT_TRUE(run.logged(c.startEvent)) << c.startEvent;
}

INSTANTIATE_TEST_SUITE_P(
    Scene, GamePlaySceneSlots,
    ::testing::Values(SlotCase{"StuntFirst", 0, 0, {}, "Level_1", "GP_LvlSt_StntMod_LNo_0"},
                      SlotCase{"ShortFirst", 1, 10, {}, "Level_11", "GP_LvlSt_StntMod_short_LNo_0"},
                      SlotCase{"DragFirst", 2, 20, {}, "Level_1_GT", "GP_LvlSt_DragMod_LNo_0"},
                      // Slot 12 has no level in this build: the nearest level of the mode plays.
                      SlotCase{"ShortSlotWithoutLevel", 1, 12, {}, "Level_11", "GP_LvlSt_StntMod_short_LNo_0"},
                      SlotCase{"MovedByConfiguration", 0, 5, [](JsonGameData& d) { d.Level_1 = 5; }, "Level_1",
                               "GP_LvlSt_StntMod_LNo_5"}),
    [](const auto& info) { return std::string(info.param.name); });

// The car stands on the played level's start, the countdown reads 2, 1, GO !!!
// and then the HUD shows and the speed read-out runs.
TEST(GamePlayScene, CarStandsAtTheStartAndTheCountdownStartsDriving) {
    GamePlayRun run;
    ASSERT_TRUE(run.UntilInLevel());
    std::vector<std::string> shown;
    ASSERT_TRUE(run.TickUntil(
        [&] {
            const std::string t = run.main()->CountDownTimerText->text;
            if (!t.empty() && (shown.empty() || shown.back() != t)) shown.push_back(t);
            return run.main()->SpeedAllowed;
        },
        10));
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "GO !!!"}));
    EXPECT_TRUE(run.main()->CanvasObj.GamePlayScreen->activeInHierarchy());

    CarController* car = run.car();
    ASSERT_NE(car, nullptr);
    const Vector3 start = run.main()->GameThings[0].StartingPosition->position();
    run.Seconds(1.0);
    // Resting on its wheels at the start, not falling and not sunk into the road.
    EXPECT_LT(Vector3::Distance(car->transform()->position(), start), 1.0f);
    EXPECT_LT(car->rigid()->velocity().magnitude(), 0.5f);
    EXPECT_TRUE(car->OnGround);
    EXPECT_EQ(run.main()->SpeedText->text, "00");
}

// A finger held on the on-screen gas pedal drives the car forward; lifting it
// lets the car roll to a stop. The press goes through the whole input chain:
// scripted pointer, UI hit test, pedal, vehicle buttons, car.
TEST(GamePlayScene, HoldingTheGasPadDrivesTheCar) {
    GamePlayRun run;
    ASSERT_TRUE(run.UntilDriving());
    run.Frames(1);  // the HUD shown with "GO !!!" is laid out at the next frame
    GameObject* gas = GameObject::Find("Gas");
    ASSERT_NE(gas, nullptr);
    // Layout works in window pixels from the top; input scripts count from the bottom.
    const Vector2 centre = gas->GetComponent<RectTransform>()->screenRect().center();
    const Vector2 at{centre.x, static_cast<float>(Screen::height()) - centre.y};
    InputScript script;
    script.PointerDown(0.0, 0, at).PointerUp(2.0, 0, at);
    run.runtime().input().PlayScript(std::move(script));
    const Vector3 from = run.car()->transform()->position();
    run.Seconds(2.0);
    EXPECT_GT(run.car()->speed, 25.f);
    EXPECT_GT(Vector3::Dot(run.car()->transform()->position() - from, run.car()->transform()->forward()), 10.f);
    EXPECT_GE(std::stoi(run.main()->SpeedText->text), 25);
}

// Crossing the finish line marks it; the car is brought to a stop and the line
// then completes the level.
TEST(GamePlayScene, CrossingTheFinishLineStopsTheCarAndCompletesTheLevel) {
    GamePlayRun run;
    ASSERT_TRUE(run.UntilDriving());
    auto finishes = Object::FindObjectsOfType<FinishTrigger>();
    ASSERT_EQ(finishes.size(), 1u);
    CarController* car = run.car();
    // Stand the car a few metres before the line, facing it, and drive through.
    Transform* line = finishes[0]->transform();
    const Vector3 before = line->position() - line->forward() * 8.f + Vector3{0, 0.5f, 0};
    car->transform()->SetPositionAndRotation(before, line->rotation());
    car->rigid()->SetVelocity(line->forward() * 12.f);
    ASSERT_TRUE(run.TickUntil([] { return FinishTrigger::FinishLineCrossed; }, 5));
    EXPECT_FALSE(DataStorage::level_complete);
    ASSERT_TRUE(run.TickUntil([] { return DataStorage::level_complete; }, 10));
    EXPECT_LT(car->speed, 5.f);
}

}  // namespace

namespace {

// The distance bar spans the level's waypoint path and follows the car along it
// once the starter point is passed.
TEST(GamePlayScene, DistanceBarFollowsTheCarAlongThePath) {
    GamePlayRun::Options o;
    o.scene.autoplay = true;
    GamePlayRun run(o);
    ASSERT_TRUE(run.UntilDriving());
    DistanceManager* distance = DistanceManager::Instance.get();
    ASSERT_NE(distance, nullptr);
    ASSERT_TRUE(distance->distanceBar);
    EXPECT_GT(distance->totalDistance, 100.f);
    EXPECT_FLOAT_EQ(distance->distanceBar->maxValue(), distance->totalDistance);

    float last = 0.f;
    int rises = 0;
    for (int second = 0; second < 12; ++second) {
        run.Seconds(1.0);
        const float v = distance->distanceBar->value();
        EXPECT_GE(v, last - 2.f) << "the bar went back at second " << second;
        EXPECT_LE(v, distance->totalDistance);
        if (v > last + 1.f) ++rises;
        last = v;
    }
    EXPECT_TRUE(distance->StartPositioningSystem);
    EXPECT_GE(distance->index_, 2);
    EXPECT_GE(rises, 8);
}

}  // namespace

namespace {

// Escape pauses a level being driven (the game frozen) and, pressed again on the
// pause panel, resumes it.
TEST(GamePlayScene, EscapePausesAndResumes) {
    GamePlayRun run;
    ASSERT_TRUE(run.UntilDriving());
    InputScript script;
    script.Tap(0.1, KeyCode::Escape).Tap(1.0, KeyCode::Escape);
    run.runtime().input().PlayScript(std::move(script));
    run.Seconds(0.5);
    EXPECT_TRUE(run.main()->CanvasObj.PauseScreen->activeInHierarchy());
    EXPECT_TRUE(DataStorage::IsPause);
    EXPECT_EQ(Time::timeScale(), 0.f);
    run.Seconds(1.0);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(run.main()->CanvasObj.PauseScreen->activeInHierarchy());
    EXPECT_FALSE(DataStorage::IsPause);
    EXPECT_TRUE(run.main()->CanvasObj.GamePlayScreen->activeInHierarchy());
}

}  // namespace
