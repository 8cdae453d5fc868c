/*
 * Drives the player's car through trigger volumes and checks what each kind does to the level:
 * checkpoints move the respawn point, fall zones spend chances, the finish line leads to
 * completion, and general triggers fire their events. Each driving test hands LevelWorld a scene
 * callback that builds its volumes, lets some frames pass, then places the car in a volume and
 * steps the world so the contact is seen. The callbacks store pointers in the test's locals, which
 * are filled once the LevelWorld has been constructed. The last test calls the events directly,
 * without any driving.
 */
#include <gtest/gtest.h>

#include "game/level/CheckPointCollider.h"
#include "game/level/CheckPointController.h"
#include "game/level/CheckPointManager.h"
#include "game/level/FinishTrigger.h"
#include "game/level/InvokeEventManually.h"
#include "game/level/LevelFixture.h"
#include "game/level/TriggerControll.h"
#include "game/level/TriggerEventHandler.h"

namespace {

// A trigger volume of the course, 6 m wide and 1 m deep across the track at `z`.
GameObject* Volume(const char* name, Vector3 at, Vector3 size = {6, 6, 1}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return go;
}

// Moves the car to `p` and lets the physics step see it there.
void DriveTo(LevelWorld& lw, Vector3 p) {
    // The car is placed at the point, not driven there, so nothing between two stops is touched.
    // The frames that follow are needed, since a trigger reacts in a physics step and not to the
    // move itself.
    lw.MoveTo(p);
    lw.w.Frames(2);
}


}  // namespace

// The three checkpoints form a chain at z 10, 20 and 30, where reaching one arms the next. The
// test covers a checkpoint reached too early, the normal order, the gaps between checkpoints, and
// driving back through spent ones.
TEST(LevelCheckPoints, EachCheckpointMovesTheRespawnPointOnceInOrder) {
    GameObject* cp[3] = {};
    LevelWorld::Options o;
    o.scene = [&cp](MainScript&) {
        for (int i = 0; i < 3; ++i) {
            cp[i] = Volume("CheckPoint", {0, 0, 10.f * (i + 1)});
            GameObject::Create("Flag", cp[i]->transform());
            cp[i]->AddComponent<CheckPointController>();
        }
        cp[0]->GetComponent<CheckPointController>()->NextCheckPoint = cp[1];
        cp[1]->GetComponent<CheckPointController>()->NextCheckPoint = cp[2];
        // Later checkpoints wait to be armed: one with its collider off, one hidden.
        cp[1]->GetComponent<BoxCollider>()->SetEnabled(false);
        cp[2]->SetActive(false);
    };
    LevelWorld lw(o);
    lw.w.Frames(2);
    MainScript& m = *lw.main;
    // Kept as the respawn point the level begins with, so that the early visit to the second
    // checkpoint can be shown to leave it alone.
    Transform* start = m.PreviousCheckPoint;
    ASSERT_TRUE(start);
    for (GameObject* c : cp) {
        // The third checkpoint is still hidden at this point, so the set-up checks cover just the
        // first two.
        if (!c->activeSelf()) continue;
        EXPECT_FALSE(c->transform()->GetChild(0)->gameObject()->activeSelf()) << "the first child hides";
        EXPECT_EQ(c->GetComponent<CheckPointController>()->checkPointParticles.get(),
                  m.CanvasObj.checkPointParticles.get());
    }

    // A checkpoint not armed yet does nothing.
    DriveTo(lw, {0, 0, 20});
    EXPECT_EQ(m.PreviousCheckPoint.get(), start);

    // At z 10 the respawn point becomes checkpoint 0, and at 15 it stays there because no volume
    // covers that spot. At 20 checkpoint 1 now works, although the same place did nothing before
    // checkpoint 0 had armed it.
    struct Step {
        float z;
        int expected;  // index of the respawn checkpoint afterwards
    } steps[] = {{10, 0}, {15, 0}, {20, 1}, {25, 1}, {30, 2},
                 // Driving back through the first one changes nothing.
                 {10, 2}, {20, 2}};
    for (const Step& s : steps) {
        DriveTo(lw, {0, 0, s.z});
        EXPECT_EQ(m.PreviousCheckPoint.get(), cp[s.expected]->transform()) << "at z " << s.z;
    }
    // The scene hid this one, so being active now shows that checkpoint 1 switched on the whole
    // object and not just its collider.
    EXPECT_TRUE(cp[2]->activeSelf());
    // Three checkpoints fire but just two of them have a NextCheckPoint, hence two messages.
    EXPECT_EQ(lw.w.log().Count("Oho next"), 2);
    for (GameObject* c : cp) EXPECT_FALSE(c->GetComponent<BoxCollider>()->enabled()) << "each fires once";
}

TEST(LevelCheckPoints, FallZonesSpendChancesAndTheLastOneAsksForAVideo) {
    GameObject* zone = nullptr;
    LevelWorld::Options o;
    o.scene = [&zone](MainScript&) {
        GameObject::Create("CheckPointManager")->AddComponent<CheckPointManager>()->totalChances = 3;
        zone = Volume("FallZone", {0, -20, 0}, {100, 4, 100});
        zone->AddComponent<CheckPointCollider>();
    };
    LevelWorld lw(o);
    lw.w.Frames(2);
    MainScript& m = *lw.main;
    // Read before the first fall, because the car must come back to this same place after all
    // four.
    const Vector3 respawnAt = m.PreviousCheckPoint->position();
    GameObject* offer = lw.screen(&UIObj::ReSpawnByVideoScreen);

    // totalChances 3: free, free, the offer, then free again.
    const bool offered[] = {false, false, true, false};
    for (int fall = 0; fall < 4; ++fall) {
        SCOPED_TRACE("fall " + std::to_string(fall + 1));
        DriveTo(lw, {0, -20, 0});
        EXPECT_EQ(CheckPointManager::Instance->currentChances, fall + 1);
        EXPECT_EQ(offer->activeSelf(), offered[fall]);
        // On the third fall the car is not moved back at once: it stays frozen in the zone until
        // the grant is given, and the shared checks below then hold for free and offered falls
        // alike.
        if (offered[fall]) {
            EXPECT_TRUE(lw.body->isKinematic()) << "the car waits, frozen, in the zone";
            EXPECT_EQ(lw.player->transform()->position(), Vector3(0, -20, 0));
            m.ReSpawnAfterVideo();  // the offer's grant
            EXPECT_FALSE(offer->activeSelf());
        }
        EXPECT_FALSE(lw.body->isKinematic());
        EXPECT_EQ(lw.player->transform()->position(), respawnAt) << "back at the respawn point";
        // The car has to be seen outside the zone before the next fall. That clears Collied, the
        // flag which otherwise keeps a further contact from spending a chance.
        lw.w.Frames(2);
        EXPECT_FALSE(zone->GetComponent<CheckPointCollider>()->Collied) << "leaving clears the flag";
    }
    // Free respawns are counted as well: four falls give 4 respawns and 4 events, though just one
    // of them went through the offer.
    EXPECT_EQ(m.reSpawnCount, 4);
    EXPECT_EQ(lw.fakes.analytics->Count("GP_UserRespawnByAd_LNo_0"), 4);
}

TEST(LevelCheckPoints, StayingInsideAFallZoneSpendsOneChance) {
    GameObject* zone = nullptr;
    Transform* inside = nullptr;
    LevelWorld::Options o;
    o.scene = [&](MainScript&) {
        GameObject::Create("CheckPointManager")->AddComponent<CheckPointManager>()->totalChances = 3;
        zone = Volume("FallZone", {0, -20, 0}, {100, 4, 100});
        zone->AddComponent<CheckPointCollider>();
        // A respawn point inside the zone keeps the car in it.
        inside = GameObject::Create("Inside")->transform();
        inside->SetPosition({5, -20, 5});
    };
    LevelWorld lw(o);
    lw.w.Frames(2);
    // The zone reaches 50 m to each side in x and z and from y -22 to -18, so a respawn at (5,
    // -20, 5) never takes the car out of it.
    lw.main->PreviousCheckPoint = inside;
    DriveTo(lw, {0, -20, 0});
    // If each frame inside spent a chance, these 20 frames would use up all 3 and open the offer.
    // One chance spent shows that the flag holds for as long as the car stays.
    lw.w.Frames(20);
    EXPECT_EQ(CheckPointManager::Instance->currentChances, 1);
    EXPECT_TRUE(zone->GetComponent<CheckPointCollider>()->Collied);
}

TEST(LevelFinish, CrossingTheLineMarksItAndTheDanceCompletesTheLevelOnce) {
    GameObject* finish = nullptr;
    GameObject* camera = nullptr;
    LevelWorld::Options o;
    o.scene = [&](MainScript&) {
        finish = Volume("Finish", {0, 0, 100});
        auto* f = finish->AddComponent<FinishTrigger>();
        // With half of Delay used as the wait, 2 s puts the event 1 s after PlayDelay, which the
        // 0.9 s and 0.15 s steps below bracket.
        f->Delay = 2.f;
        camera = GameObject::Create("FinishCamera");
        camera->SetActive(false);
        f->finishCamera = camera;
    };
    LevelWorld lw(o);
    lw.w.Frames(2);
    auto* f = finish->GetComponent<FinishTrigger>();
    int hits = 0;
    f->OnHittingFinishTrigger.AddListener([&] { ++hits; });
    EXPECT_FALSE(FinishTrigger::FinishLineCrossed);

    DriveTo(lw, {0, 0, 100});
    EXPECT_TRUE(FinishTrigger::FinishLineCrossed);
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_FALSE(DataStorage::level_complete) << "the line alone does not complete the level";

    // The end dance calls PlayDelay: completion now, the event after Delay × 0.5
    // of game time even though the trigger's object is switched off.
    f->PlayDelay(99.f);
    EXPECT_TRUE(DataStorage::level_complete);
    EXPECT_FALSE(finish->activeSelf());
    EXPECT_EQ(lw.fakes.analytics->Count("GP_LvlComp_StntMod_LNo_0"), 1);
    lw.w.Seconds(0.9);
    EXPECT_EQ(hits, 0);
    // This brings the total to 1.05 s, just past the expected 1 s.
    lw.w.Seconds(0.15);
    EXPECT_EQ(hits, 1);

    f->PlayDelay(0.f);
    lw.w.Seconds(2.0);
    EXPECT_EQ(hits, 1) << "a second call after completion does nothing";
    // These values are static, and the test itself expects FinishLineCrossed to be false at its
    // start, so both are put back before it ends.
    DataStorage::ResetAll();
    FinishTrigger::FinishLineCrossed = false;
}

// Runs each case in a new world with two volumes side by side, one per component. A
// TriggerControll that does not keep its collider fires on the first pass alone, while
// TriggerEventHandler has no such switch here and fires on both passes.
TEST(LevelTriggers, GeneralTriggersFireOnTheirTag) {
    struct Case {
        const char* tag;
        bool keep;
        int fires;  // after driving through twice
    } cases[] = {{"Player", false, 1}, {"Player", true, 2}, {"Board", true, 0}};
    for (const Case& c : cases) {
        TriggerControll* t = nullptr;
        TriggerEventHandler* h = nullptr;
        LevelWorld::Options o;
        o.scene = [&](MainScript&) {
            t = Volume("Trigger", {0, 0, 10})->AddComponent<TriggerControll>();
            t->targetTag = c.tag;
            t->keepColliderAfterTrigger = c.keep;
            h = Volume("Handler", {20, 0, 10})->AddComponent<TriggerEventHandler>();
            h->tagToCheck = c.tag;
        };
        LevelWorld lw(o);
        int fired = 0, handled = 0;
        t->OnTrigger.AddListener([&] { ++fired; });
        h->eventToInvoke.AddListener([&] { ++handled; });
        lw.w.Frames(2);
        for (int pass = 0; pass < 2; ++pass) {
            DriveTo(lw, {0, 0, 10});
            DriveTo(lw, {20, 0, 10});
            // This stop lies outside both volumes, so the second pass enters them afresh instead
            // of staying inside.
            DriveTo(lw, {10, 0, 50});
        }
        EXPECT_EQ(fired, c.fires) << c.tag << " keep " << c.keep;
        EXPECT_EQ(handled, std::string(c.tag) == "Player" ? 2 : 0) << "the handler fires every time";
    }
}

TEST(LevelTriggers, ManualFiringNeedsNoBody) {
    LevelWorld lw;
    GameObject* go = Volume("Confetti", {0, 100, 0});
    auto* t = go->AddComponent<TriggerControll>();
    int fired = 0;
    t->OnTrigger.AddListener([&] { ++fired; });
    // Firing by hand follows the same rule as a contact: keepColliderAfterTrigger is left unset
    // here, and the collider goes off afterwards.
    t->InvokeEventManually();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(go->GetComponent<BoxCollider>()->enabled());

    auto* list = GameObject::Create("Events")->AddComponent<InvokeEventManually>();
    list->eventsToInvoke.resize(2);
    int second = 0;
    list->eventsToInvoke[1].AddListener([&] { ++second; });
    // The list holds two events, so index 1 is the last valid one. Indexes 2 and -1 fall outside
    // it and must fire nothing; for 2 the log also names the object.
    list->InvokeEvent(1);
    list->InvokeEvent(2);
    list->InvokeEvent(-1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(lw.w.log().Has("InvokeEvent: no event 2 on 'Events'"));
}
