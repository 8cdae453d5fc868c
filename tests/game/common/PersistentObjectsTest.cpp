/*
 * Boots the game against the real services and checks what the persistent objects have done once
 * the configuration is settled. Boot starts the services in a private directory and loads a scene
 * that creates the objects; RunUntilSettled then alternates frames with waiting for the fetch
 * thread. Results are read from the live singletons, the log and the analytics file on disk. A
 * local HTTP server stands in for the configuration endpoint, and an empty address means there is
 * none.
 */
#include "game/common/PersistentObjects.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "game/ads/AdsManagerWrapper.h"
#include "game/common/ServicesWorld.h"
#include "game/config/AdjustQualityBasedOnRAM.h"
#include "game/config/RemoteDataHandler.h"
#include "services/RemoteConfigService.h"

namespace fs = std::filesystem;

// The boot of a run with the real services: HTTP configuration, analytics and
// attribution files, the test-ad network.
namespace {

// Gives each test its own directory, named after the test and the process, so that runs side by
// side do not share service files.
class PersistentObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static run state survives from test to test in one process, so it is cleared before
        // anything is started.
        ResetRunStateForTests();
        dir = fs::temp_directory_path() / ("stuntyard-boot-" + std::string(::testing::UnitTest::GetInstance()
                                                                                  ->current_test_info()
                                                                                  ->name()) +
                                           "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The services keep their files in the directory, so they are shut down before it is
        // removed.
        services.reset();
        fs::remove_all(dir);
    }
    // Starts the services and loads a boot scene that creates the persistent objects.
    void Boot(const std::string& configUrl) {
        DeploymentSettings settings;
        settings.remoteConfigUrl = configUrl;
        settings.rewardedId = "rewarded-1";
        settings.privacyPolicyUrl = "https://example.org/privacy";
        services = GameServices::Start(settings, dir.string());
        ASSERT_TRUE(services);
        builtin = LoadBuiltinConfig(STUNTYARD_SOURCE_CONTENT_DIR);
        // The settings are copied into the builder because it can run after Boot has returned. The
        // built-in record is reached through the fixture, which lives long enough.
        SceneManager::RegisterScene(0, "Boot", [this, settings] { CreatePersistentObjects(builtin, settings); });
        SceneManager::RegisterScene(2, "Menu", [] { GameObject::Create("Menu"); });
        SceneManager::LoadScene(0);
    }
    // Frames until the configuration is settled, letting the fetch's thread answer.
    void RunUntilSettled() {
        auto& remote = static_cast<RemoteConfigService&>(services->remoteConfig());
        for (int i = 0; i < 300; ++i) {
            // The tick comes first so that the game can start its fetch; the wait then blocks
            // until the worker is idle, and the next tick can deliver the answer.
            world.Tick();
            remote.WaitUntilIdle(std::chrono::seconds(10));
            // If this never becomes true the loop gives up after 300 rounds, and the tests' own
            // check of the flag reports it.
            if (RemoteConfigDataFetcher::Instance && RemoteConfigDataFetcher::Instance->dataSet) break;
        }
        world.Frames(3);
    }
    std::vector<std::string> AnalyticsNames() const {
        std::ifstream in(dir / "analytics.jsonl");
        std::vector<std::string> names;
        // The file holds one JSON object per line. Names come back in the order written, and a
        // file that cannot be opened gives an empty list.
        for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
        return names;
    }

    // Declared before the services so that the engine is destroyed after them.
    TestWorld world;
    fs::path dir;
    JsonGameData builtin;
    std::unique_ptr<GameServices> services;
};

TEST_F(PersistentObjectsTest, AFetchedDocumentIsAppliedAndTheLoginRecorded) {
    httplib::Server server;
    server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
        // The value of jsonData is a string that itself contains JSON, so the game has to parse it
        // a second time to reach NosOnReward.
        nlohmann::json answer = {{"parameters", {{"jsonData", R"({"NosOnReward": 9, "SplashLoadingTime": 4})"}}}};
        res.set_content(answer.dump(), "application/json");
    });
    // The system picks a free port, which avoids clashes with other processes.
    int port = server.bind_to_any_port("127.0.0.1");
    // Listening blocks until the server is stopped, hence a thread of its own. It must be stopped
    // before the join, or the join would never return.
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    Boot("http://127.0.0.1:" + std::to_string(port) + "/config");
    RunUntilSettled();
    server.stop();
    serving.join();

    ASSERT_TRUE(RemoteDataHandler::Instance);
    EXPECT_TRUE(RemoteConfigDataFetcher::Instance->dataSet);
    EXPECT_EQ(RemoteDataHandler::Instance->m_JsonData.NosOnReward, 9);
    EXPECT_TRUE(world.log().Contains("Before: "));
    EXPECT_TRUE(world.log().Contains("After: "));
    // The comparison covers the whole file, so a second login or any other event would fail it.
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"login"}));
    EXPECT_EQ(PluginsInitialization::PrivacyPolicy, "https://example.org/privacy");

    // Everything made at boot is still there after the menu scene loads.
    SceneManager::LoadScene(2);
    world.Frames(2);
    EXPECT_TRUE(DataStorage::instance);
    EXPECT_TRUE(RemoteDataHandler::Instance);
    EXPECT_TRUE(RemoteConfigDataFetcher::Instance);
    EXPECT_TRUE(AdjustQualityBasedOnRAM::Instance);
    EXPECT_TRUE(AdsManagerWrapper::Instance);
    EXPECT_NE(FbAnalytics::Instance(), nullptr);
    EXPECT_EQ(AdsManagerWrapper::Instance->RewardedID, "rewarded-1");
}

TEST_F(PersistentObjectsTest, WithoutAnEndpointTheBuiltInRecordStaysInForce) {
    Boot("");
    RunUntilSettled();
    ASSERT_TRUE(RemoteConfigDataFetcher::Instance);
    // The flag is set after a failed fetch too: it says that the configuration is settled, not
    // that a document arrived.
    EXPECT_TRUE(RemoteConfigDataFetcher::Instance->dataSet);
    EXPECT_EQ(RemoteDataHandler::Instance->m_JsonData.ToJson(), builtin.ToJson());
    EXPECT_TRUE(world.log().Has("Fetch failed for unknown reason"));
    // A failed fetch must store nothing, or a later run could take the leftover for a fetched
    // record.
    EXPECT_FALSE(PlayerPrefs::HasKey("jsonData"));
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"login"}));
}

TEST_F(PersistentObjectsTest, BootingTwiceMakesNoSecondSet) {
    Boot("");
    // The first set is created by the boot scene, so a frame runs before the second attempt.
    world.Tick();
    int again = 0;
    {
        BuildScope scope;
        again = CreatePersistentObjects(builtin, DeploymentSettings{});
    }
    // The function returns how many objects it made, and zero means that each one was found
    // already present.
    EXPECT_EQ(again, 0);
}

}  // namespace
