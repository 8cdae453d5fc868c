/*
 * Checks that enabling CopyActive's object sets the target's active state to Same, and that
 * disabling it destroys the target, after which enabling again must do no harm.
 */
#include "game/decor/CopyActive.h"

#include <gtest/gtest.h>

#include "support/TestWorld.h"

TEST(CopyActive, EnablingSetsTheTargetAndDisablingDestroysItForGood) {
    for (bool same : {true, false}) {
        TestWorld w;
        GameObject* host = GameObject::Create("Host");
        host->SetActive(false);
        GameObject* target = GameObject::Create("Target");
        // Starts in the opposite state, so the match below proves that enabling changed it.
        target->SetActive(!same);
        auto* copy = host->AddComponent<CopyActive>();
        copy->target = target;
        copy->Same = same;
        Ref<GameObject> kept = target;

        host->SetActive(true);
        EXPECT_EQ(target->activeSelf(), same);
        host->SetActive(false);
        w.Tick();
        EXPECT_FALSE(kept) << "disabling destroys the target";
        host->SetActive(true);  // nothing left to change
        w.Tick();
        EXPECT_FALSE(copy->target);
    }
}
