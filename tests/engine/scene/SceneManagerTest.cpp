/*
 * Covers replacing one scene with another, by a plain request or through an asynchronous
 * operation. Scenes are registered as callbacks that build their objects, and a load takes effect
 * only during a later tick, so the tests request, tick and then look for the objects.
 */
#include <gtest/gtest.h>

#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace {

TEST(EngineScenes, SingleLoadKeepsOnlyDontDestroyOnLoadObjectsAndStartsNextFrame) {
    Journal j;  // outlives the world, whose teardown still records
    TestWorld w;
    SceneManager::RegisterScene(0, "Splash", [&] {
        GameObject::Create("SplashThing");
        auto* keep = GameObject::Create("Keeper");
        Object::DontDestroyOnLoad(keep);
    });
    SceneManager::RegisterScene(4, "GamePlay", [&] {
        // The fields are set after AddComponent, so the L entries also show that objects wake only
        // once the scene's callback has finished.
        auto* r = GameObject::Create("Level")->AddComponent<Recorder>();
        r->journal = &j;
        r->label = "L";
    });
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded().AddListener([&](Scene s) { loaded.push_back(s.name); });
    SceneManager::LoadScene(0);
    EXPECT_EQ(GameObject::Find("SplashThing"), nullptr) << "loads take effect at the end of the frame";
    w.Tick();
    EXPECT_NE(GameObject::Find("SplashThing"), nullptr);
    // Held through a Ref because Find would also miss an object that was merely inactive; a null
    // Ref proves destruction.
    Ref<GameObject> splashThing(GameObject::Find("SplashThing"));
    SceneManager::LoadScene("GamePlay");
    w.Tick();
    EXPECT_EQ(splashThing.get(), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 4);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "GamePlay");
    EXPECT_EQ(j, (Journal{"L.Awake", "L.OnEnable"})) << "Start comes on the next frame";
    w.Tick();
    EXPECT_EQ(j[2], "L.Start");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Splash", "GamePlay"}));
    SceneManager::LoadScene(9);
    EXPECT_TRUE(w.log().Contains("Scene 9 is not registered"));
}

TEST(EngineScenes, AsyncLoadReportsProgressAndWaitsForActivation) {
    TestWorld w;
    SceneManager::RegisterScene(2, "Menu", [] { GameObject::Create("MenuRoot"); });
    auto op = SceneManager::LoadSceneAsync(2);
    // Must be cleared before the load gets to its end. While it is false the progress never falls,
    // stops at 0.9, and MenuRoot does not appear; once it is true a single tick finishes the load.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        w.Tick();
        progress.push_back(op->progress);
    }
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    op->allowSceneActivation = true;
    w.Tick();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

}  // namespace
