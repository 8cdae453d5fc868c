#include <gtest/gtest.h>

#include "game/level/FinishTrigger.h"
#include "game/level/LevelFixture.h"
#include "game/stunts/SteerHelperCustom.h"

// The air-time watch: five seconds without ground below asks for one revival.

namespace {

// A car on a course with ground around the start; the respawn policy 1, so each
// request opens the respawn offer and can be counted.
struct AirWorld {
    LevelWorld lw;
    SteerHelperCustom* watch = nullptr;
    AirWorld()
        : lw([] {
              LevelWorld::Options o;
              o.tweak = [](JsonGameData& d) { d.totalSpwanChance = 1; };
              o.scene = [](MainScript& m) {
                  GameObject* ground = GameObject::Create("Ground");
                  ground->transform()->SetPosition({0, -3, 0});
                  ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
                  m.Player->AddComponent<SteerHelperCustom>();
              };
              return o;
          }()) {
        watch = lw.player->GetComponent<SteerHelperCustom>();
        lw.MoveTo({0, 1, 0});
        lw.w.Frames(2);
        lw.main->StartGame();
    }
    bool Offered() { return lw.screen(&UIObj::ReSpawnByVideoScreen)->activeSelf(); }
    void Fly(double seconds) {
        lw.MoveTo({0, 40, -1000});
        lw.w.Seconds(seconds);
    }
    void Land() {
        lw.MoveTo({0, 1, 0});
        lw.w.Frames(2);
    }
};

}  // namespace

TEST(SteerHelperCustom, FiveSecondsInTheAirAskForExactlyOneRevival) {
    AirWorld a;
    EXPECT_TRUE(a.watch->GetGrounded());
    EXPECT_FALSE(a.watch->GroundHelper);

    // 4.9 s in the air and a landing: nothing; landing ends that watch.
    a.Fly(4.9);
    EXPECT_FALSE(a.watch->GetGrounded());
    EXPECT_TRUE(a.watch->GroundHelper);
    a.Land();
    EXPECT_TRUE(a.watch->GetGrounded());
    EXPECT_FALSE(a.watch->GroundHelper);
    a.lw.w.Seconds(1.0);
    EXPECT_FALSE(a.Offered());

    // A full spell: one request at five seconds.
    a.Fly(4.9);
    EXPECT_FALSE(a.Offered());
    a.lw.w.Seconds(0.2);
    EXPECT_TRUE(a.Offered());

    // Granted, but put back somewhere with no ground: the same spell asks no more.
    a.lw.main->PreviousCheckPoint = GameObject::Create("InTheAir")->transform();
    a.lw.main->PreviousCheckPoint->SetPosition({0, 40, -1000});
    a.lw.main->ReSpawnAfterVideo();
    a.lw.w.Seconds(12.0);
    EXPECT_FALSE(a.Offered());
    EXPECT_TRUE(a.watch->GroundHelper) << "kept until ground is found";
}

TEST(SteerHelperCustom, ARampJumpEndsTheWatchWithoutAnOffer) {
    AirWorld a;
    a.lw.main->IsJumping = true;
    a.Fly(6.0);
    EXPECT_FALSE(a.Offered());
    a.lw.main->IsJumping = false;
    a.lw.w.Seconds(6.0);
    EXPECT_FALSE(a.Offered()) << "that spell's watch has ended";
    a.Land();
    a.Fly(5.2);
    EXPECT_TRUE(a.Offered()) << "a new spell watches again";
}

TEST(SteerHelperCustom, CrossingTheFinishLineSwitchesTheWatchOff) {
    AirWorld a;
    GameObject* line = GameObject::Create("Finish");
    line->transform()->SetPosition({0, 40, -1000});
    auto* box = line->AddComponent<BoxCollider>();
    box->SetSize({20, 20, 2});
    box->SetIsTrigger(true);
    line->AddComponent<FinishTrigger>();
    a.Fly(2.0);  // airborne, the watch counting, when the car reaches the line
    EXPECT_TRUE(FinishTrigger::FinishLineCrossed);
    EXPECT_FALSE(a.watch->enabled());
    a.lw.w.Seconds(5.0);
    EXPECT_FALSE(a.Offered()) << "flying off the end of the course is no fall";
    FinishTrigger::FinishLineCrossed = false;
}
