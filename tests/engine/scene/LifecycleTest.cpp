/*
 * Checks the order in which components are woken, started, updated and torn down, and when changes
 * to the hierarchy take effect. Recorders append entries such as "A.Awake" to a shared journal,
 * and the tests compare it whole or filter it down to one moment. Activation runs its callbacks
 * immediately, Start and the updates need a tick, and destruction waits for the end of a frame.
 * Clearing the journal before a tick narrows a check to that one frame.
 */
#include <gtest/gtest.h>

#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace {

// Keeps the entries that end in a dot plus the moment. The dot matters: the last seven characters
// of "A.FixedUpdate" are "dUpdate", so asking for Update leaves out FixedUpdate and LateUpdate.
// The size test demands a label before the dot and also keeps the start position passed to compare
// from wrapping below zero.
Journal Only(const Journal& j, const std::string& moment) {
    Journal out;
    for (auto& e : j)
        if (e.size() > moment.size() + 1 && e.compare(e.size() - moment.size() - 1, moment.size() + 1, "." + moment) == 0)
            out.push_back(e);
    return out;
}

TEST(EngineLifecycle, FirstFramesRunMomentsInOrder) {
    Journal j;  // outlives the world, whose teardown still records
    TestWorld w;
    AddRecorder(GameObject::Create("A"), j, "A");
    EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable"}));
    w.Tick();  // 0.02 s: one fixed step
    EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST(EngineLifecycle, BuildWakesParentBeforeChildAfterFieldsAreSet) {
    Journal j;  // outlives the world, whose teardown still records
    TestWorld w;
    std::string seenByAwake;
    {
        // Holds back waking until the block ends. Without it AddComponent would wake a recorder
        // before its journal and label are set on the lines that follow.
        BuildScope build;
        auto* parent = GameObject::Create("P");
        auto* child = GameObject::Create("C", parent->transform());
        auto* p = parent->AddComponent<Recorder>();
        p->journal = &j;
        p->label = "P";
        auto* c = child->AddComponent<Recorder>();
        c->journal = &j;
        c->label = "C";
        // The parent wakes first, yet can already read the child's label, which shows that the
        // whole tree was filled in before any Awake ran.
        p->onAwake = [&](Recorder&) { seenByAwake = c->label; };
        EXPECT_TRUE(j.empty()) << "nothing wakes while the tree is being built";
    }
    EXPECT_EQ(seenByAwake, "C");
    EXPECT_EQ(j, (Journal{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
}

TEST(EngineLifecycle, InactiveObjectWakesAtFirstActivation) {
    Journal j;  // outlives the world, whose teardown still records
    TestWorld w;
    auto* go = GameObject::Create("Off");
    go->SetActive(false);
    AddRecorder(go, j, "R");
    w.Frames(3);
    EXPECT_TRUE(j.empty());
    go->SetActive(true);
    EXPECT_EQ(j, (Journal{"R.Awake", "R.OnEnable"}));
    w.Tick();
    EXPECT_EQ(Only(j, "Start").size(), 1u);
    // A second switch off and on adds another OnDisable and OnEnable but repeats neither Awake nor
    // Start.
    go->SetActive(false);
    go->SetActive(true);
    w.Tick();
    EXPECT_EQ(Only(j, "Awake").size(), 1u) << "Awake runs once";
    EXPECT_EQ(Only(j, "Start").size(), 1u) << "Start runs once";
    EXPECT_EQ(Only(j, "OnEnable").size(), 2u);
    EXPECT_EQ(Only(j, "OnDisable").size(), 1u);
}

TEST(EngineLifecycle, ParentDeactivationDisablesChildrenAndKeepsTheirActiveSelf) {
    Journal j;  // outlives the world, whose teardown still records
    TestWorld w;
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent->transform());
    AddRecorder(child, j, "C");
    w.Tick();
    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    // Drops what was recorded up to the deactivation, so an empty journal after the tick means an
    // idle frame.
    j.clear();
    w.Tick();
    EXPECT_TRUE(j.empty()) << "no Update under an inactive parent";
    parent->SetActive(true);
    w.Tick();
    EXPECT_EQ(Only(j, "Update").size(), 1u);
}

TEST(EngineLifecycle, DisabledComponentGetsNoUpdateAndStartWaitsForEnable) {
    Journal j;  // outlives the world, whose teardown still records
    TestWorld w;
    auto* go = GameObject::Create("G");
    Recorder* r;
    {
        BuildScope b;
        r = go->AddComponent<Recorder>();
        r->journal = &j;
        r->label = "R";
        r->SetEnabled(false);
    }
    EXPECT_EQ(j, (Journal{"R.Awake"})) << "Awake runs on an active object even when the component is off";
    w.Frames(2);
    EXPECT_EQ(j.size(), 1u);
    r->SetEnabled(true);
    w.Tick();
    EXPECT_EQ(Only(j, "Start").size(), 1u);
    EXPECT_EQ(Only(j, "Update").size(), 1u);
}

TEST(EngineLifecycle, ChangesInsideCallbacksTakeEffectOnTheNextPass) {
    Journal j;  // outlives the world, whose teardown still records
    TestWorld w;
    auto* a = AddRecorder(GameObject::Create("A"), j, "A");
    auto* bObj = GameObject::Create("B");
    AddRecorder(bObj, j, "B");
    w.Tick();
    Recorder* spawned = nullptr;
    // A's Update disables B and spawns C; B's Update must not run this frame,
    // C's Update must wait for the next frame.
    a->onUpdate = [&](Recorder& self) {
        bObj->SetActive(false);
        if (!spawned) spawned = AddRecorder(GameObject::Create("C"), j, "C");
        self.onUpdate = nullptr;
    };
    j.clear();
    w.Tick();
    EXPECT_EQ(Only(j, "Update"), (Journal{"A.Update"}));
    j.clear();
    w.Tick();
    EXPECT_EQ(Only(j, "Update"), (Journal{"A.Update", "C.Update"}));
}

TEST(EngineLifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadEmpty) {
    Journal j;  // outlives the world, whose teardown still records
    TestWorld w;
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent->transform());
    // A Ref does not keep its target alive; it reads null once the target is destroyed, which
    // makes it the way to ask about an object after its end. The raw parent and child pointers
    // must not be used after the tick that destroys them.
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childRec(AddRecorder(child, j, "C"));
    auto* killer = AddRecorder(GameObject::Create("K"), j, "K");
    w.Tick();
    bool stillThereAfterDestroy = false;
    killer->onUpdate = [&](Recorder& self) {
        Object::Destroy(parentRef.get());
        stillThereAfterDestroy = parentRef.get() != nullptr && GameObject::Find("P") == nullptr;
        self.onUpdate = nullptr;
    };
    j.clear();
    w.Tick();
    EXPECT_TRUE(stillThereAfterDestroy) << "alive until the frame ends, but no longer found";
    EXPECT_EQ(parentRef.get(), nullptr);
    EXPECT_EQ(childRec.get(), nullptr);
    EXPECT_TRUE(childRec.expired());
    // C still gets its LateUpdate although K destroyed the parent during Update. OnDisable and
    // OnDestroy follow only after the last LateUpdate of the frame, and they reach C because the
    // parent takes its children with it.
    EXPECT_EQ(j, (Journal{"C.FixedUpdate", "K.FixedUpdate", "C.Update", "K.Update", "C.LateUpdate", "K.LateUpdate",
                          "C.OnDisable", "C.OnDestroy"}));
}

TEST(EngineLifecycle, DestroyingAComponentLeavesItsObject) {
    Journal j;  // outlives the world, whose teardown still records
    TestWorld w;
    auto* go = GameObject::Create("G");
    Ref<Recorder> r(AddRecorder(go, j, "R"));
    w.Tick();
    Object::Destroy(r.get());
    w.Tick();
    EXPECT_EQ(r.get(), nullptr);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("G"), go);
    EXPECT_EQ(Only(j, "OnDestroy").size(), 1u);
}

TEST(EngineLifecycle, DestroyWithDelayUsesScaledTime) {
    TestWorld w;
    Ref<GameObject> go(GameObject::Create("G"));
    // The delay counts scaled time at 0.02 s a frame: 20 frames make 0.4 s, the 100 frames at
    // scale 0 add nothing, and the last 10 bring it to 0.6 s, past the 0.5 s limit. In unscaled
    // time the object would vanish during the 100 frames.
    Object::Destroy(go.get(), 0.5f);
    w.Frames(20);
    EXPECT_NE(go.get(), nullptr);
    Time::SetTimeScale(0.f);
    w.Frames(100);
    EXPECT_NE(go.get(), nullptr) << "scaled delay stands still at time scale 0";
    Time::SetTimeScale(1.f);
    w.Frames(10);
    EXPECT_EQ(go.get(), nullptr);
}

TEST(EngineLifecycle, DeactivatingInsideOnEnableLeavesAConsistentState) {
    Journal j;  // outlives the world, whose teardown still records
    TestWorld w;
    auto* go = GameObject::Create("G");
    go->SetActive(false);
    auto* r = AddRecorder(go, j, "R");
    // The object is inactive when the hook is set, so the hook is in place before the first
    // OnEnable. The inner SetActive(false) then runs while the outer SetActive(true) is still in
    // progress.
    r->onEnable = [&](Recorder& self) {
        self.onEnable = nullptr;
        go->SetActive(false);
    };
    go->SetActive(true);
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_FALSE(r->isActiveAndEnabled());
    EXPECT_EQ(j, (Journal{"R.Awake", "R.OnEnable", "R.OnDisable"}));
    w.Tick();
    // No Start or Update follows, since the object was already off again when the tick came.
    EXPECT_EQ(j.size(), 3u);
}

TEST(EngineLifecycle, FindersSeeOnlyActiveLiveObjects) {
    TestWorld w;
    auto* a = GameObject::Create("Car");
    a->SetTag("Player");
    auto* b = GameObject::Create("Hidden");
    b->SetTag("Player");
    b->SetActive(false);
    Journal j;
    AddRecorder(b, j, "R");
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(Object::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(Object::FindObjectOfType<Recorder>(true), nullptr);
    auto* child = GameObject::Create("Wheel", a->transform());
    EXPECT_EQ(GameObject::Find("Car/Wheel"), child);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
}

TEST(EngineLifecycle, ComponentLookupsWalkTheHierarchy) {
    Journal j;  // outlives the world, whose teardown still records
    TestWorld w;
    auto* root = GameObject::Create("Root");
    auto* mid = GameObject::Create("Mid", root->transform());
    auto* leaf = GameObject::Create("Leaf", mid->transform());
    auto* atRoot = AddRecorder(root, j, "root");
    auto* atLeaf = AddRecorder(leaf, j, "leaf");
    // The search starts at the object itself: leaf finds its own recorder, while mid has none and
    // goes up to root.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), atLeaf);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), atRoot);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), atLeaf);
    leaf->SetActive(false);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(true), atLeaf);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
}

TEST(EngineLifecycle, PrefabsBuildBeforeWakingAndLayersHaveNames) {
    Journal j;  // outlives the world, whose teardown still records
    TestWorld w;
    Prefab ramp{"Ramp", [&] {
                    auto* go = GameObject::Create("Ramp");
                    auto* r = go->AddComponent<Recorder>();
                    r->journal = &j;
                    r->label = "ramp";
                    return go;
                }};
    GameObject* a = Object::Instantiate(ramp, Vector3{1, 2, 3}, Quaternion::identity());
    // The factory sets journal and label after AddComponent, so these entries exist only because
    // Instantiate delays waking until the factory has returned.
    EXPECT_EQ(j, (Journal{"ramp.Awake", "ramp.OnEnable"}));
    EXPECT_EQ(a->transform()->position(), (Vector3{1, 2, 3}));
    LayerMask::SetLayerName(8, "Characters");
    EXPECT_EQ(LayerMask::NameToLayer("Characters"), 8);
    // Layer 8 gives bit 256 and Default, layer 0, gives 1, for a mask of 257; the unknown name
    // adds no bit.
    EXPECT_EQ(LayerMask::GetMask({"Characters", "Default", "Nope"}), (1 << 8) | 1);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
}

}  // namespace
