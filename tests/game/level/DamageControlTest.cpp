#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Image.h"
#include "engine/vehicle/CarController.h"
#include "game/level/DamageControl.h"
#include "game/level/LevelFixture.h"

// Health lost to contacts: a tenth of the speed per hit, one hit per half second
// of a scrape, and the health offer when it runs out.

namespace {

// A car scraping along a long wall at `kmh`: the wall stands just beside the
// car's right flank, and each physics step the car is pushed into it while it
// runs forward at the given speed.
struct ScrapeWorld {
    LevelWorld lw;
    CarController* car = nullptr;
    float kmh;

    explicit ScrapeWorld(float speedKmh)
        : lw([] {
              LevelWorld::Options o;
              o.scene = [](MainScript& m) {
                  GameObject* wall = GameObject::Create("Wall");
                  wall->transform()->SetPosition({1.95f, 0, 0});
                  wall->AddComponent<BoxCollider>()->SetSize({2, 6, 2000});
                  m.Player->transform()->SetPosition({0, 0, -900});
                  m.Player->AddComponent<CarController>();
                  m.Player->AddComponent<DamageControl>();
              };
              return o;
          }()),
          kmh(speedKmh) {
        car = lw.player->GetComponent<CarController>();
        lw.w.Frames(2);
        lw.main->StartGame();
    }
    // Runs `seconds` of scraping; returns the health after each frame.
    std::vector<float> Scrape(double seconds) {
        std::vector<float> out;
        const int frames = static_cast<int>(seconds / lw.w.dt() + 0.5);
        for (int i = 0; i < frames; ++i) {
            lw.body->SetVelocity({0.3f, 0, std::sqrt(std::pow(kmh / 3.6f, 2.f) - 0.09f)});
            lw.body->SetAngularVelocity(Vector3::zero());
            lw.w.Tick();
            out.push_back(lw.main->health);
        }
        return out;
    }
};

}  // namespace

TEST(DamageControl, AScrapeCostsATenthOfTheSpeedOncePerHalfSecond) {
    ScrapeWorld s(80.f);
    const std::vector<float> health = s.Scrape(2.2);
    // The frames on which health dropped, and by how much.
    std::vector<int> hitFrames;
    float last = 100.f;
    for (int i = 0; i < static_cast<int>(health.size()); ++i) {
        if (health[i] < last) {
            hitFrames.push_back(i);
            EXPECT_NEAR(last - health[i], 8.f, 0.4f) << "80 km/h takes 8 health";
        }
        last = health[i];
    }
    ASSERT_GE(hitFrames.size(), 4u) << "the scrape goes on hurting";
    EXPECT_LE(hitFrames.size(), 5u) << "not one hit per physics step";
    for (size_t k = 1; k < hitFrames.size(); ++k) {
        const double gap = (hitFrames[k] - hitFrames[k - 1]) * s.lw.w.dt();
        EXPECT_GE(gap, 0.5 - 1e-6);
        EXPECT_LE(gap, 0.6);
    }
    EXPECT_NEAR(s.lw.main->CanvasObj.HealthBar->fillAmount, s.lw.main->health / 100.f, 1e-5f);
    EXPECT_FALSE(DataStorage::Level_Fail);
}

TEST(DamageControl, NoHarmBelowFifteenKmhOrOnceTheVisitIsDecided) {
    struct Case {
        const char* name;
        float kmh;
        bool* flag;
    } cases[] = {{"slow", 14.f, nullptr},
                 {"offer open", 80.f, &DataStorage::Level_Fail},
                 {"complete", 80.f, &DataStorage::level_complete}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrapeWorld s(c.kmh);
        if (c.flag) *c.flag = true;
        s.Scrape(1.2);
        EXPECT_FLOAT_EQ(s.lw.main->health, 100.f);
        DataStorage::ResetAll();
    }
}

TEST(DamageControl, HealthAtFiveHitAtSixtyOpensTheOfferAndTheRefillRestoresIt) {
    ScrapeWorld s(60.f);
    MainScript& m = *s.lw.main;
    m.health = 5.f;
    s.Scrape(0.3);
    EXPECT_NEAR(m.health, -1.f, 0.3f);
    EXPECT_FLOAT_EQ(m.CanvasObj.HealthBar->fillAmount, 0.f) << "the bar is empty";
    EXPECT_TRUE(s.lw.screen(&UIObj::HealthVideo)->activeSelf());
    EXPECT_FALSE(s.lw.screen(&UIObj::GamePlayScreen)->activeSelf());
    EXPECT_TRUE(DataStorage::Level_Fail);
    EXPECT_TRUE(s.lw.body->isKinematic());
    EXPECT_FALSE(TimeSystem::check);

    // Frozen against the wall, the offer open: no more damage, no second offer.
    s.lw.w.Seconds(1.0);
    EXPECT_NEAR(m.health, -1.f, 0.3f);

    m.ReHealthAfterVideo();
    EXPECT_FLOAT_EQ(m.health, 100.f);
    EXPECT_FLOAT_EQ(m.CanvasObj.HealthBar->fillAmount, 1.f);
    EXPECT_FALSE(s.lw.body->isKinematic());
    EXPECT_EQ(s.lw.fakes.analytics->Count("GP_UserGetHealthByAd_LNo_0"), 1);
}
