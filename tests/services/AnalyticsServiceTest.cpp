/*
 * Runs the file-backed analytics and attribution services against a scratch directory and reads
 * back the JSON lines they write. The fixture supplies that directory and a TestWorld, whose
 * engine carries the analytics service's deferred callbacks. A test calls a service, parses the
 * resulting file with Lines and compares fields or whole dumps. Collection has to be enabled
 * before an event is logged, or the event leaves no line.
 */
#include "services/FileAnalyticsService.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "services/FileAttributionService.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

class JsonLinesServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep tests that run at the same time in separate processes
        // out of each other's files.
        dir = fs::temp_directory_path() /
              ("stuntyard-analytics-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(getpid()));
        // The services append, so lines left by an earlier process with the same id would upset
        // the counts; the directory is emptied before use.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Parses the file one line at a time. A file that does not exist yields an empty vector, while
    // a malformed line throws and so fails the test. The ordered JSON type keeps keys as written,
    // which lets the dump comparisons check parameter order too.
    std::vector<nlohmann::ordered_json> Lines(const char* file) const {
        std::ifstream in(dir / file);
        std::vector<nlohmann::ordered_json> out;
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
    TestWorld world;
    fs::path dir;
};

TEST_F(JsonLinesServicesTest, EventsAreDroppedUntilCollectionIsEnabledThenWrittenAtOnce) {
    FileAnalyticsService analytics(dir.string(), EngineDispatch(world.engine()));
    analytics.LogEvent("too_early");
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogLoginEvent();
    analytics.LogEvent("ad_impression", {{"ad_platform", std::string("P")}, {"value", 0.25}, {"count", 3LL}});
    // Read while the service is still open: every line is already on disk.
    auto lines = Lines("analytics.jsonl");
    // Three events were logged, but "too_early" came before collection was enabled, so two lines
    // remain and "login" is the first.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "login");
    EXPECT_TRUE(lines[0]["parameters"].empty());
    EXPECT_EQ(lines[1]["name"], "ad_impression");
    EXPECT_EQ(lines[1]["parameters"].dump(), R"({"ad_platform":"P","value":0.25,"count":3})");
    std::string time = lines[1]["time"];
    // A UTC time with milliseconds, such as 2001-02-03T04:05:06.789Z, has exactly 24 characters.
    EXPECT_EQ(time.size(), 24u);
    EXPECT_EQ(time.back(), 'Z');
}

TEST_F(JsonLinesServicesTest, TheDependencyAnswerComesOnALaterFrame) {
    FileAnalyticsService analytics(dir.string(), EngineDispatch(world.engine()), DependencyStatus::UnavailableMissing);
    std::optional<DependencyStatus> answer;
    analytics.CheckAndFixDependenciesAsync([&](DependencyStatus s) { answer = s; });
    // The callback must not run inside the call itself; the answer is still empty until the engine
    // ticks.
    EXPECT_FALSE(answer);
    world.Tick();
    EXPECT_EQ(answer, DependencyStatus::UnavailableMissing);
}

TEST_F(JsonLinesServicesTest, ALaterRunAppendsToTheSameFile) {
    for (int run = 0; run < 2; ++run) {
        // The service is destroyed at the end of each pass, so the second one opens a file that
        // already holds run_0 and must keep it.
        FileAnalyticsService analytics(dir.string(), EngineDispatch(world.engine()));
        analytics.SetAnalyticsCollectionEnabled(true);
        analytics.LogEvent("run_" + std::to_string(run));
    }
    auto lines = Lines("analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["name"], "run_1");
}

TEST_F(JsonLinesServicesTest, AttributionReportsKeepTheirFieldsAndParameterOrder) {
    FileAttributionService attribution(dir.string());
    attribution.LogAdRevenue({"Platform", MediationNetwork::TestMediation, 0.002, "USD",
                              {{"country", "US"}, {"ad_unit", "r1"}, {"af_quantity", "1"}}});
    auto lines = Lines("attribution.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["monetization_network"], "Platform");
    EXPECT_EQ(lines[0]["mediation_network"], "test_mediation");
    EXPECT_DOUBLE_EQ(lines[0]["revenue"].get<double>(), 0.002);
    EXPECT_EQ(lines[0]["currency"], "USD");
    EXPECT_EQ(lines[0]["parameters"].dump(), R"({"country":"US","ad_unit":"r1","af_quantity":"1"})");
}

TEST_F(JsonLinesServicesTest, AnUnwritableDataDirectoryIsReportedAndNothingBreaks) {
    // Neither "missing" nor "deeper" exists under the scratch directory, so the file cannot be
    // opened there. Logging must still return normally, and the log names the file.
    FileAnalyticsService analytics((dir / "missing" / "deeper").string(), EngineDispatch(world.engine()));
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("lost");
    EXPECT_TRUE(world.log().Contains("analytics.jsonl"));
}

}  // namespace
