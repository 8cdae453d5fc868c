/*
 * Covers three hazards: a track volume that fails the visit, a volume that removes opponents, and
 * a crash effect that runs on a timer. The volume tests place the player's car and other bodies
 * inside and check who is affected and who is spared. The failure test also tries the ways back
 * into the game and expects the failure panel to stay. The crash test follows one piece through
 * its timed steps.
 */
#include <gtest/gtest.h>

#include "engine/vehicle/CarController.h"
#include "game/level/CheckPointManager.h"
#include "game/level/CrashController.h"
#include "game/level/DestroyOpponent.h"
#include "game/level/LevelFixture.h"
#include "game/level/WhenPlayerSucide.h"

// Deadly volumes, the opponent remover and the crash effect.

namespace {

GameObject* Volume(const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize({10, 4, 10});
    box->SetIsTrigger(true);
    return go;
}

// Another car on the course: a body with a vehicle controller, not the player's.
GameObject* OtherCar(Vector3 at) {
    GameObject* go = GameObject::Create("Opponent");
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
    // Without gravity the car stays where it was put, so it remains inside the volume for the
    // frames that are checked.
    go->AddComponent<Rigidbody>()->SetUseGravity(false);
    go->AddComponent<CarController>();
    return go;
}

}  // namespace

TEST(WhenPlayerSucide, TheTrackVolumeFailsTheVisitOnceAndNothingRevivesIt) {
    LevelWorld::Options o;
    o.tweak = [](JsonGameData& d) { d.totalSpwanChance = 2; };
    o.scene = [](MainScript&) {
        Volume("Deadly", {0, -30, 0})->AddComponent<WhenPlayerSucide>()->istrack = true;
        Volume("Harmless", {40, -30, 0})->AddComponent<WhenPlayerSucide>();
    };
    LevelWorld lw(o);
    lw.w.Frames(2);
    MainScript& m = *lw.main;
    m.StartGame();

    // Another car, or a volume that is not part of the track, ends nothing.
    GameObject* other = OtherCar({0, -30, 0});
    // One set of frames covers both harmless cases: the other car sits in the deadly volume while
    // the player is in the volume whose istrack is not set.
    lw.MoveTo({40, -30, 0});
    lw.w.Frames(3);
    EXPECT_TRUE(lw.screen(&UIObj::GamePlayScreen)->activeSelf());
    EXPECT_TRUE(TimeSystem::check);
    Object::Destroy(other);

    lw.MoveTo({0, -30, 0});
    lw.w.Frames(2);
    EXPECT_FALSE(lw.screen(&UIObj::GamePlayScreen)->activeSelf());
    EXPECT_FALSE(TimeSystem::check);
    EXPECT_FALSE(DataStorage::Level_Fail) << "a deadly volume does not set the guard";
    // The play screen goes off within two frames, but the failure panel is looked for only after a
    // further half second.
    lw.w.Seconds(0.5);
    EXPECT_TRUE(lw.screen(&UIObj::LevelFailScreen)->activeSelf());
    for (const auto& hint : m.CanvasObj.failGuid) EXPECT_FALSE(hint->activeSelf()) << "no hint";
    // Searching with rfind from position 0 can match only at the start of the name, so this is a
    // prefix test: no event may begin with GP_LvlFail_.
    for (const auto& n : lw.fakes.analytics->names()) EXPECT_NE(n.rfind("GP_LvlFail_", 0), 0u) << n;

    // The car falls on: neither a fall (free respawn with policy 2), a fall zone's
    // respawn nor a crash may bring the game back over the failure panel.
    m.ReSpawnByVideo();
    m.ReSpawnAfterVideo();
    m.ReHealthByVideo();
    lw.w.Seconds(0.5);
    EXPECT_FALSE(lw.screen(&UIObj::GamePlayScreen)->activeSelf());
    EXPECT_FALSE(lw.screen(&UIObj::ReSpawnByVideoScreen)->activeSelf());
    EXPECT_FALSE(lw.screen(&UIObj::HealthVideo)->activeSelf());
    EXPECT_EQ(m.reSpawnCount, 0);
    EXPECT_TRUE(lw.screen(&UIObj::LevelFailScreen)->activeSelf());

    // Leaving and entering again does not start a second failure.
    lw.screen(&UIObj::LevelFailScreen)->SetActive(false);
    lw.MoveTo({0, 30, 0});
    lw.w.Frames(2);
    lw.MoveTo({0, -30, 0});
    lw.w.Seconds(0.6);
    EXPECT_FALSE(lw.screen(&UIObj::LevelFailScreen)->activeSelf());
}

TEST(DestroyOpponent, RemovesOtherCarsOnlyNeverThePlayers) {
    LevelWorld::Options o;
    o.scene = [](MainScript& m) {
        Volume("Remover", {0, -30, 0})->AddComponent<DestroyOpponent>();
        m.Player->AddComponent<CarController>();
    };
    LevelWorld lw(o);
    lw.w.Frames(2);
    // A Ref turns false once its object is destroyed, which is how the checks below tell removed
    // objects from those that stayed.
    Ref<GameObject> opponent = OtherCar({0, -30, 0});
    Ref<GameObject> crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({1, -30, 1});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>()->SetUseGravity(false);
    // The player's car also carries a CarController and stands inside the volume, which reaches
    // from x -5 to 5. It is therefore spared for being the player, not for lacking a controller.
    lw.MoveTo({-3, -30, 0});
    lw.w.Frames(3);
    EXPECT_FALSE(opponent) << "the opponent is gone";
    EXPECT_TRUE(crate) << "a body without a vehicle controller stays";
    ASSERT_TRUE(lw.main->Player);
    EXPECT_TRUE(lw.player->activeSelf());
}

TEST(CrashController, LoosensThePartLightsTheFiresThenRemovesThePiece) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy);
        LevelWorld lw;
        Ref<GameObject> piece = GameObject::Create("Piece");
        GameObject* part = GameObject::Create("Part", piece->transform());
        GameObject* fire = GameObject::Create("Fire", piece->transform());
        std::vector<GameObject*> flames;
        for (int i = 0; i < 3; ++i) {
            flames.push_back(GameObject::Create("Flame", fire->transform()));
            flames.back()->SetActive(false);
        }
        auto* crash = piece->AddComponent<CrashController>();
        crash->body = part->transform();
        crash->fire = fire;
        crash->shouldDestroyGameObject = destroy;
        lw.w.Frames(2);

        // The waits add up from this call: one frame is too early for the part to come loose, and
        // by about 0.08 s it has. At about 0.98 s the piece still exists, and at about 1.18 s it
        // is gone if shouldDestroyGameObject was set.
        crash->Crash();
        lw.w.Frames(1);
        EXPECT_EQ(part->transform()->parent(), piece->transform()) << "not before 0.05 s";
        lw.w.Seconds(0.06);
        EXPECT_EQ(part->transform()->parent(), nullptr);
        for (GameObject* f : flames) EXPECT_TRUE(f->activeSelf());
        lw.w.Seconds(0.9);
        EXPECT_TRUE(piece);
        lw.w.Seconds(0.2);
        EXPECT_EQ(static_cast<bool>(piece), !destroy);
    }
}
