/*
 * Checks RemoteDataHandler, which holds the configuration record in force and replaces it from
 * JSON text through SetJsonData. Log lines around the replacement show how far a call got, and the
 * last test covers several holders across a scene load.
 */
#include "game/config/RemoteDataHandler.h"

#include <gtest/gtest.h>

#include "game/common/ServicesWorld.h"

namespace {

class RemoteDataHandlerTest : public ::testing::Test {
protected:
    RemoteDataHandler* MakeHandler() {
        auto* h = GameObject::Create("RemoteConfig")->AddComponent<RemoteDataHandler>();
        // Differs from the plain default of 0, so a record left alone can be told from one that
        // was reset.
        h->m_JsonData.NosOnReward = 2;
        return h;
    }
    ServicesWorld world;
};

TEST_F(RemoteDataHandlerTest, SetJsonDataLogsBothFormsAndReplacesTheRecord) {
    RemoteDataHandler* h = MakeHandler();
    const std::string doc = R"({"NosOnReward": 5, "ShowMidRect": true})";
    h->SetJsonData(doc);
    EXPECT_EQ(h->m_JsonData.NosOnReward, 5);
    EXPECT_TRUE(h->m_JsonData.ShowMidRect);
    EXPECT_TRUE(world.log().Has("Before: " + doc));
    EXPECT_TRUE(world.log().Has("After: " + h->m_JsonData.ToJson(4)));
}

TEST_F(RemoteDataHandlerTest, ADocumentThatDoesNotParseLeavesTheRecord) {
    RemoteDataHandler* h = MakeHandler();
    h->SetJsonData("{\"NosOnReward\": 9,");
    EXPECT_EQ(h->m_JsonData.NosOnReward, 2);
    // The incoming text is logged before it is parsed, so it appears even when parsing fails;
    // "After: " follows only a replacement.
    EXPECT_TRUE(world.log().Has("Before: {\"NosOnReward\": 9,"));
    EXPECT_FALSE(world.log().Contains("After: "));
}

TEST_F(RemoteDataHandlerTest, TheFirstHolderStaysAndEveryHolderSurvivesSceneLoads) {
    SceneManager::RegisterScene(0, "Boot", [] {});
    SceneManager::RegisterScene(1, "Menu", [] {});
    RemoteDataHandler* first = MakeHandler();
    Ref<RemoteDataHandler> second(GameObject::Create("Another")->AddComponent<RemoteDataHandler>());
    world.Tick();
    EXPECT_EQ(RemoteDataHandler::Instance.get(), first);
    // The start-up line is the record in force, written out in full.
    EXPECT_TRUE(world.log().Has(first->m_JsonData.ToJson(4)));

    SceneManager::LoadScene(1);
    world.Frames(2);
    EXPECT_EQ(RemoteDataHandler::Instance.get(), first);
    // Unlike a second quality adjuster, a second holder is not removed; it just never becomes
    // Instance.
    EXPECT_TRUE(second.get());
}

}  // namespace
