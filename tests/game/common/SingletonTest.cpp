/*
 * Pins down how the singleton bases differ in three things: whether an instance is made on demand,
 * whether it survives a scene load and what happens to a duplicate. Empty types stand for the
 * bases, and FbAnalytics serves as the real user of the plain one. Scenes gives the tests two
 * scenes whose contents they can swap, so an instance can be followed through loads. Destruction
 * shows only after a tick, so tests run frames before they look.
 */
#include "game/common/Singleton.h"

#include <gtest/gtest.h>

#include "game/ads/FbAnalytics.h"
#include "game/common/SingletonInternal.h"
#include "game/common/SingletonPersistent.h"
#include "game/common/SingletonPro.h"
#include "game/common/SingletonScene.h"
#include "game/common/SingletonScenePro.h"
#include "game/common/ServicesWorld.h"

namespace {

// Each type passes itself to its base, so it gets a static instance of its own that no game class
// shares.
class PersistentThing : public SingletonPersistent<PersistentThing> {};
class SceneThing : public SingletonScene<SceneThing> {};
class ProThing : public SingletonPro<ProThing> {};
class SceneProThing : public SingletonScenePro<SceneProThing> {};
class InternalThing : public SingletonInternal<InternalThing> {};

// Two scenes to load back and forth; each builds what the test asks of it.
struct Scenes {
    std::function<void()> first = [] {}, second = [] {};
    explicit Scenes(TestWorld& world) {
        // The builders look up the function at load time, so a test may replace it after
        // construction. They hold this object's address, so it must stay in place while scenes are
        // loaded.
        SceneManager::RegisterScene(0, "First", [this] { first(); });
        SceneManager::RegisterScene(1, "Second", [this] { second(); });
        SceneManager::LoadScene(0);
        world.Tick();
    }
};

class SingletonTest : public ::testing::Test {
protected:
    // Building this world also resets FbAnalytics, whose destroyed state would otherwise carry
    // over into the next test.
    ServicesWorld world;
};

TEST_F(SingletonTest, InstanceCreatesANamedObjectThatSurvivesSceneLoads) {
    Scenes scenes(world);
    FbAnalytics* fb = FbAnalytics::Instance();
    ASSERT_NE(fb, nullptr);
    EXPECT_EQ(fb->gameObject()->name(), "FbAnalytics (Singleton)");
    EXPECT_EQ(FbAnalytics::Instance(), fb);

    SceneManager::LoadScene(1);
    world.Frames(2);
    Ref<FbAnalytics> ref(fb);
    EXPECT_TRUE(ref.get());
    EXPECT_EQ(FbAnalytics::Instance(), fb);
}

TEST_F(SingletonTest, InstanceFindsTheOneInTheSceneFirst) {
    Scenes scenes(world);
    // The object has another name than a created one would get, so it can only be found by its
    // component type.
    auto* placed = GameObject::Create("Analytics")->AddComponent<FbAnalytics>();
    EXPECT_EQ(FbAnalytics::Instance(), placed);
    EXPECT_EQ(Object::FindObjectsOfType<FbAnalytics>().size(), 1u);
}

TEST_F(SingletonTest, AfterTheInstanceIsDestroyedNothingIsHandedOutAgain) {
    Scenes scenes(world);
    FbAnalytics* fb = FbAnalytics::Instance();
    // The object goes during the next tick, and from then on the type counts as destroyed.
    Object::Destroy(fb->gameObject());
    world.Tick();

    // A new facade object does not revive the type for this run.
    GameObject::Create("Late")->AddComponent<FbAnalytics>();
    // A live component exists in the scene at this point, so the destroyed state must be checked
    // before any search.
    EXPECT_EQ(FbAnalytics::Instance(), nullptr);
    EXPECT_TRUE(world.log().Has("[Singleton] Instance 'FbAnalytics' already destroyed. Returning null."));
}

TEST_F(SingletonTest, PersistentFamilyKeepsTheFirstAndDestroysLaterOnes) {
    Scenes scenes(world);
    auto* first = GameObject::Create("A")->AddComponent<PersistentThing>();
    auto* secondObject = GameObject::Create("B");
    secondObject->AddComponent<PersistentThing>();
    // A Ref is taken before the tick because it turns empty on destruction, which a plain pointer
    // cannot show.
    Ref<GameObject> second(secondObject);
    world.Tick();
    EXPECT_EQ(PersistentThing::Instance(), first);
    // The duplicate's whole game object is gone, not just the component on it.
    EXPECT_FALSE(second.get());

    auto* pro = GameObject::Create("P1")->AddComponent<ProThing>();
    Ref<GameObject> proDuplicate(GameObject::Create("P2"));
    proDuplicate->AddComponent<ProThing>();
    world.Tick();
    EXPECT_EQ(ProThing::Instance(), pro);
    EXPECT_FALSE(proDuplicate.get());

    SceneManager::LoadScene(1);
    world.Frames(2);
    EXPECT_EQ(PersistentThing::Instance(), first);
    EXPECT_EQ(ProThing::Instance(), pro);
}

TEST_F(SingletonTest, PersistentInstanceIsMadeOnDemandUnderTheSimpleName) {
    Scenes scenes(world);
    PersistentThing* made = PersistentThing::Instance();
    ASSERT_NE(made, nullptr);
    // The on-demand name is the bare type name, without the suffix that FbAnalytics gets.
    EXPECT_EQ(made->gameObject()->name(), "PersistentThing");
    EXPECT_EQ(PersistentThing::Instance(), made);
}

TEST_F(SingletonTest, SceneFamilyLivesWithItsSceneAndKeepsDuplicates) {
    Scenes scenes(world);
    // Scene 0 was already loaded empty by the constructor, so it is loaded again below to run this
    // builder.
    scenes.first = [] {
        GameObject::Create("S1")->AddComponent<SceneThing>();
        GameObject::Create("S2")->AddComponent<SceneThing>();
        GameObject::Create("SP")->AddComponent<SceneProThing>();
        GameObject::Create("I1")->AddComponent<InternalThing>();
        GameObject::Create("I2")->AddComponent<InternalThing>();
    };
    SceneManager::LoadScene(0);
    world.Tick();
    ASSERT_TRUE(SceneThing::instance);
    EXPECT_EQ(SceneThing::instance->gameObject()->name(), "S1");
    // The first one created registers, and the second stays in the scene unregistered instead of
    // being destroyed.
    EXPECT_EQ(Object::FindObjectsOfType<SceneThing>().size(), 2u);
    EXPECT_EQ(InternalThing::instance->gameObject()->name(), "I1");
    EXPECT_EQ(Object::FindObjectsOfType<InternalThing>().size(), 2u);
    ASSERT_TRUE(SceneProThing::instance);

    scenes.second = [] { GameObject::Create("S3")->AddComponent<SceneThing>(); };
    SceneManager::LoadScene(1);
    world.Frames(2);
    // The first scene's instance died with it; the next one created registers.
    ASSERT_TRUE(SceneThing::instance);
    EXPECT_EQ(SceneThing::instance->gameObject()->name(), "S3");
    EXPECT_FALSE(InternalThing::instance);
    EXPECT_FALSE(SceneProThing::instance);
    // The field is empty after the load, but the function makes a new instance on demand, so the
    // two can give different answers.
    EXPECT_NE(SceneProThing::Instance(), nullptr);
}

}  // namespace
