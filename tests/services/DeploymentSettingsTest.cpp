/*
 * Checks how deployment settings are read from JSON text, from a file, and from a file combined
 * with a command-line URL. FromJson and FromFile give an empty result for input they refuse,
 * whereas Resolve hands back usable settings even then. Errors are observed in two ways: through
 * the reason string FromJson fills in, and through the log that TestWorld captures.
 */
#include "services/DeploymentSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/TestWorld.h"

namespace {

// Nearly every value differs from its neighbours, so two fields filled from each other's keys
// would show up. The fill rate and auto_close also differ from their defaults of 1.0 and true,
// which proves they were read.
TEST(DeploymentSettingsTest, AFullFileFillsEveryField) {
    auto s = DeploymentSettings::FromJson(R"({
        "sdk_key": "secret-key-123",
        "ad_units": {"interstitial": "i1", "rewarded": "r1", "banner": "b1", "rect_banner": "m1", "app_open": "a1"},
        "test_devices": ["dev-a", "dev-b"],
        "mediation_platform": "TestPlatform",
        "urls": {"more_apps": "https://example.org/more", "privacy_policy": "https://example.org/privacy",
                 "rate_us": "https://example.org/rate"},
        "remote_config_url": "http://127.0.0.1:8347/config",
        "test_ads": {"load_latency": 0.25, "fill_rate": 0.5, "fail_loads": true, "auto_close": false, "seed": 7}
    })");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->sdkKey, "secret-key-123");
    EXPECT_EQ(s->interstitialId, "i1");
    EXPECT_EQ(s->rewardedId, "r1");
    EXPECT_EQ(s->bannerId, "b1");
    EXPECT_EQ(s->rectBannerId, "m1");
    EXPECT_EQ(s->appOpenId, "a1");
    EXPECT_EQ(s->testDevices, (std::vector<std::string>{"dev-a", "dev-b"}));
    EXPECT_EQ(s->mediationPlatform, "TestPlatform");
    EXPECT_EQ(s->privacyPolicyUrl, "https://example.org/privacy");
    EXPECT_EQ(s->remoteConfigUrl, "http://127.0.0.1:8347/config");
    EXPECT_DOUBLE_EQ(s->testAds.loadLatency, 0.25);
    EXPECT_DOUBLE_EQ(s->testAds.fillRate, 0.5);
    EXPECT_TRUE(s->testAds.failLoads);
    EXPECT_FALSE(s->testAds.autoClose);
    EXPECT_EQ(s->testAds.seed, 7u);
    // The description for the log never carries the key.
    EXPECT_EQ(s->Describe().find("secret-key-123"), std::string::npos);
    // The description still tells whether a key is present, without giving its text.
    EXPECT_NE(s->Describe().find("SDK key set"), std::string::npos);
}

// An empty object is valid input: no key is mandatory, and test ads then fill each request and
// close by themselves.
TEST(DeploymentSettingsTest, AbsentKeysKeepEmptyDefaults) {
    auto s = DeploymentSettings::FromJson("{}");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->sdkKey.empty());
    EXPECT_TRUE(s->remoteConfigUrl.empty());
    EXPECT_DOUBLE_EQ(s->testAds.fillRate, 1.0);
    EXPECT_TRUE(s->testAds.autoClose);
}

TEST(DeploymentSettingsTest, UnusableFilesAreRefusedWithTheReason) {
    // Pairs an input with a fragment its error message must contain. The cases go from text that
    // is not JSON, through a wrong top-level type and wrong field types, to numbers out of range:
    // a fill rate of 1.5 and a latency of -1. A single bad element, the 3 in test_devices, refuses
    // the whole document.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"not json", "not valid JSON"},
        {"[]", "not a JSON object"},
        {R"({"sdk_key": 5})", "\"sdk_key\""},
        {R"({"ad_units": "i1"})", "\"ad_units\""},
        {R"({"ad_units": {"rewarded": false}})", "\"rewarded\""},
        {R"({"test_devices": ["a", 3]})", "\"test_devices\""},
        {R"({"test_ads": {"fill_rate": 1.5}})", "fill_rate"},
        {R"({"test_ads": {"load_latency": -1}})", "latencies"},
    };
    for (auto [text, reason] : cases) {
        std::string why;
        // The input is streamed on failure because the loop would otherwise not show which case
        // broke.
        EXPECT_FALSE(DeploymentSettings::FromJson(text, &why)) << text;
        EXPECT_NE(why.find(reason), std::string::npos) << text << " -> " << why;
    }
}

TEST(DeploymentSettingsTest, AMissingFileIsNamedInOneErrorLine) {
    // The world has to exist before the call, since its log is where the error line is looked for.
    TestWorld world;
    EXPECT_FALSE(DeploymentSettings::FromFile("/nonexistent/settings.json"));
    // Exactly one line: the failure must not be reported again at a second level.
    EXPECT_EQ(world.log().Lines().size(), 1u);
    EXPECT_TRUE(world.log().Contains("/nonexistent/settings.json"));
}

}  // namespace

namespace {

TEST(DeploymentSettingsTest, TheConfigUrlFlagOverridesTheFileAndABadFileStillStarts) {
    TestWorld world;
    auto path = std::filesystem::temp_directory_path() / ("stuntyard-settings-" + std::to_string(getpid()) + ".json");
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // Resolve reads it. The stray top-level "rewarded" does not get the file refused, although a
    // wrongly typed one inside "ad_units" would.
    std::ofstream(path) << R"({"remote_config_url": "http://file.example/config", "rewarded": 3})";
    auto fromFile = DeploymentSettings::Resolve(path.string(), "");
    EXPECT_EQ(fromFile.remoteConfigUrl, "http://file.example/config");
    // A non-empty flag wins over the URL in the file; the empty flag above left the file's value
    // in place.
    auto flagged = DeploymentSettings::Resolve(path.string(), "http://127.0.0.1:9/config");
    EXPECT_EQ(flagged.remoteConfigUrl, "http://127.0.0.1:9/config");
    // Reopening truncates the file, leaving text that is not JSON. Resolve then still returns
    // settings that carry the flag's URL, and the log names the file.
    std::ofstream(path) << "{broken";
    auto broken = DeploymentSettings::Resolve(path.string(), "http://127.0.0.1:9/config");
    EXPECT_EQ(broken.remoteConfigUrl, "http://127.0.0.1:9/config");
    EXPECT_TRUE(world.log().Contains(path.string()));
    std::filesystem::remove(path);
}

}  // namespace
