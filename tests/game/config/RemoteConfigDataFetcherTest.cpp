/*
 * Checks the path of a remote configuration from request to use: RemoteConfigDataFetcher asks a
 * fake service, stores the answer in PlayerPrefs, hands it to the RemoteDataHandler on the same
 * object and has the quality level adjusted. The tests start a fetch, supply an outcome through
 * Answer and look at the record, the preferences, the log and dataSet, the flag that says start-up
 * need not wait any longer. That flag must end up true on success, failure, refusal and silence
 * alike.
 */
#include "game/config/RemoteConfigDataFetcher.h"

#include <gtest/gtest.h>

#include "game/common/ServicesWorld.h"
#include "game/config/AdjustQualityBasedOnRAM.h"
#include "game/config/RemoteDataHandler.h"
#include "services/FakeConfigTransport.h"

namespace {

// Notes what the preference store holds at the moment the record is replaced.
class ReplacementWatch : public LogSink {
public:
    // The handler logs "Before: " just ahead of replacing its record, so this callback sees the
    // preferences as they are at that moment. Checking them after the fetch could not tell which
    // came first.
    void Write(LogLevel, std::string_view line) override {
        if (line.rfind("Before: ", 0) != 0) return;
        storedCopy = PlayerPrefs::GetString("jsonData");
        checked = PlayerPrefs::GetInt("OneTimeConfigChecked");
        // Tells values already saved from values merely set.
        saved = !PlayerPrefs::HasUnsavedChanges();
        seen = true;
    }
    bool seen = false, saved = false;
    std::string storedCopy;
    int checked = 0;
};

class RemoteConfigDataFetcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* go = GameObject::Create("RemoteConfig");
        holder = go->AddComponent<RemoteDataHandler>();
        // Set before the tick below, because the fetcher's Start copies the record into its
        // default string. Both values differ from the plain default of 0, so a lost record would
        // be noticed.
        holder->m_JsonData.NosOnReward = 2;
        holder->m_JsonData.Level_4 = 3;
        quality = GameObject::Create("Quality")->AddComponent<AdjustQualityBasedOnRAM>();
        fetcher = go->AddComponent<RemoteConfigDataFetcher>();
        world.Tick();  // Start: the built-in record becomes the default
        // Against the built-in medium threshold of 5000, 8000 MB means the high level. Level 0 is
        // the starting point from which an adjustment is recognised.
        Device::SetSystemMemoryOverrideMB(8000);
        QualitySettings::SetQualityLevel(0, true);
    }
    FakeConfigTransport::Control& source() { return *world.fakes.configSource; }
    void Answer(ConfigFetchOutcome outcome) {
        // A failed ASSERT leaves only this helper, not the calling test. The frames that follow
        // give the fetcher time to act on the answer.
        ASSERT_TRUE(FakeConfigTransport::Answer(source(), std::move(outcome)));
        world.Frames(3);
    }
    static ConfigFetchOutcome Outcome(ConfigFetchOutcome::Kind kind) {
        ConfigFetchOutcome o;
        o.kind = kind;
        return o;
    }

    ServicesWorld world;
    RemoteDataHandler* holder = nullptr;
    AdjustQualityBasedOnRAM* quality = nullptr;
    RemoteConfigDataFetcher* fetcher = nullptr;
};

TEST_F(RemoteConfigDataFetcherTest, TheBuiltInRecordIsTheRegisteredDefault) {
    EXPECT_EQ(fetcher->defaultString, holder->m_JsonData.ToJson(4));
    EXPECT_EQ(fetcher->jsonDataServer, fetcher->defaultString);
    fetcher->StartRemoteConfig();
    // No answer has arrived yet, so the service can only return the default registered with it.
    EXPECT_EQ(world.fakes.remoteConfig->GetString("jsonData"), fetcher->defaultString);
}

TEST_F(RemoteConfigDataFetcherTest, TestingSettlesAtOnceWithoutTheService) {
    fetcher->testing = true;
    fetcher->StartRemoteConfig();
    EXPECT_TRUE(fetcher->dataSet);
    // dataSet was already true before any frame ran; these frames show that no fetch follows
    // later.
    world.Frames(3);
    EXPECT_EQ(source().fetches, 0);
    EXPECT_FALSE(world.log().Has("Fetching data..."));
}

TEST_F(RemoteConfigDataFetcherTest, ASuccessfulFetchIsStoredAndSavedBeforeTheRecordIsReplaced) {
    auto watch = std::make_shared<ReplacementWatch>();
    Log::AddSink(watch);
    // The absent low threshold takes its default of 3000, so 8000 MB lies between 3000 and 9000
    // and must give the medium level.
    const std::string doc = R"({"NosOnReward": 6, "Level_4": 9, "MediumPerformanceOnRam": 9000})";
    fetcher->StartRemoteConfig();
    EXPECT_FALSE(fetcher->dataSet);
    EXPECT_EQ(source().fetches, 1);  // the two requests share one answer
    Answer(FakeConfigTransport::Ok("jsonData", doc));
    Log::RemoveSink(watch);

    EXPECT_TRUE(fetcher->dataSet);
    ASSERT_TRUE(watch->seen);
    EXPECT_EQ(watch->storedCopy, doc);
    EXPECT_EQ(watch->checked, 1);
    EXPECT_TRUE(watch->saved);
    EXPECT_EQ(holder->m_JsonData.NosOnReward, 6);
    EXPECT_EQ(holder->m_JsonData.Level_4, 9);
    EXPECT_EQ(fetcher->jsonDataServer, doc);
    // 8000 MB is below the fetched medium threshold: quality follows the new record.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), quality->MediumQualityIndex);

    auto lines = world.log().Lines();
    // Index of the first log line that starts with the prefix, or -1 if there is none.
    auto at = [&](const std::string& prefix) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        return -1;
    };
    // An absent line has index -1, so this check anchors the chain below: each later index must be
    // greater than one that is at least 0, which proves the lines are present as well as in order.
    EXPECT_GE(at("Fetching data..."), 0);
    EXPECT_LT(at("Fetching data..."), at("Fetch completed successfully!"));
    EXPECT_LT(at("Fetch completed successfully!"), at("Before: "));
    EXPECT_LT(at("Before: "), at("After: "));
    EXPECT_GE(at("RemoteConfig configured and ready!"), 0);
    EXPECT_GE(at("Remote data loaded and ready (last fetch time "), 0);
}

TEST_F(RemoteConfigDataFetcherTest, TheFetchedEventIsRaisedOnceForEachHandler) {
    int raised = 0;
    ListenerId id = RemoteConfigDataFetcher::RemoteConfigDataFetchedEvent.AddListener([&] { ++raised; });
    fetcher->StartRemoteConfig();
    Answer(FakeConfigTransport::Ok("jsonData", "{}"));
    EXPECT_EQ(raised, 1);
    // The event is static and outlives the test, while the listener refers to a local counter;
    // left registered, it would write to a dead variable on the next fetch.
    RemoteConfigDataFetcher::RemoteConfigDataFetchedEvent.RemoveListener(id);
}

TEST_F(RemoteConfigDataFetcherTest, AFailedFetchSettlesOnTheBuiltInRecordAndWritesNothing) {
    struct Case {
        ConfigFetchOutcome::Kind kind;
        const char* reasonLine;  // nullptr: no reason line
    };
    // Throttling last: it keeps refusing fetches for the rest of the test.
    for (const Case& c : {Case{ConfigFetchOutcome::Kind::Failed, "Fetch failed for unknown reason"},
                          Case{ConfigFetchOutcome::Kind::Invalid, nullptr},
                          Case{ConfigFetchOutcome::Kind::Throttled, "Fetch throttled until "}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The previous round left the flag true and its lines in the log, so both are reset before
        // the next outcome.
        fetcher->dataSet = false;
        world.log().Clear();
        const std::string before = holder->m_JsonData.ToJson();
        fetcher->StartRemoteConfig();
        auto outcome = Outcome(c.kind);
        // An hour is far longer than the few frames run here, so the throttle still holds for the
        // second request below.
        outcome.retryAfter = std::chrono::hours(1);
        Answer(outcome);
        EXPECT_TRUE(fetcher->dataSet);
        EXPECT_TRUE(world.log().Has("Fetch encountered an error."));
        // These are the two keys a successful fetch writes; after a failure they must be missing,
        // not merely empty.
        EXPECT_FALSE(PlayerPrefs::HasKey("jsonData"));
        EXPECT_FALSE(PlayerPrefs::HasKey("OneTimeConfigChecked"));
        EXPECT_EQ(holder->m_JsonData.ToJson(), before);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);  // not adjusted
        EXPECT_FALSE(world.log().Contains("Before: "));
        if (c.reasonLine)
            EXPECT_TRUE(world.log().Contains(c.reasonLine));
        else
            EXPECT_FALSE(world.log().Contains("Fetch throttled") || world.log().Contains("unknown reason"));
        // A throttled source refuses the next fetch without being asked.
        if (c.kind == ConfigFetchOutcome::Kind::Throttled) {
            // The request count must not move, yet the refusal still has to settle dataSet, or
            // start-up would wait for nothing.
            int asked = source().fetches;
            fetcher->dataSet = false;
            fetcher->StartRemoteConfig();
            world.Frames(3);
            EXPECT_EQ(source().fetches, asked);
            EXPECT_TRUE(fetcher->dataSet);
        }
    }
}

TEST_F(RemoteConfigDataFetcherTest, AnEmptyFetchedValueKeepsTheRecordButSettlesAndSetsQuality) {
    const std::string before = holder->m_JsonData.ToJson();
    fetcher->StartRemoteConfig();
    Answer(FakeConfigTransport::Ok("jsonData", ""));
    EXPECT_TRUE(fetcher->dataSet);
    EXPECT_EQ(holder->m_JsonData.ToJson(), before);
    // The kept record still has its medium threshold of 5000, so 8000 MB gives the high level.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), quality->HighQualityIndex);
    // The fallback "absent" tells a stored empty string from a missing key.
    EXPECT_EQ(PlayerPrefs::GetString("jsonData", "absent"), "");
}

TEST_F(RemoteConfigDataFetcherTest, WithoutARemoteValueTheDefaultIsAppliedAndChangesNothing) {
    const std::string before = holder->m_JsonData.ToJson();
    fetcher->StartRemoteConfig();
    // The answer lacks "jsonData", so the fetcher gets its registered default back. That goes
    // through the normal replacement, hence the "After: " line, but holds the same values.
    Answer(FakeConfigTransport::Ok("someOtherParameter", "{}"));
    EXPECT_TRUE(fetcher->dataSet);
    EXPECT_EQ(fetcher->jsonDataServer, fetcher->defaultString);
    EXPECT_EQ(holder->m_JsonData.ToJson(), before);
    EXPECT_TRUE(world.log().Contains("After: "));
}

TEST_F(RemoteConfigDataFetcherTest, AFetchThatNeverAnswersStopsHoldingStartUpAtTheDeadline) {
    const std::string before = holder->m_JsonData.ToJson();
    fetcher->StartRemoteConfig();
    // Paused game: the deadline is real time.
    Time::SetTimeScale(0.f);
    // With the 8 s named in the log line, the flag is checked at 7.5 s and again at 8.5 s.
    world.Seconds(RemoteConfigDataFetcher::kStartupDeadlineSeconds - 0.5);
    EXPECT_FALSE(fetcher->dataSet);
    world.Seconds(1.0);
    Time::SetTimeScale(1.f);
    EXPECT_TRUE(fetcher->dataSet);
    EXPECT_EQ(holder->m_JsonData.ToJson(), before);
    EXPECT_TRUE(world.log().Contains("Remote configuration not settled after 8 s"));
}

TEST_F(RemoteConfigDataFetcherTest, StoredCopyIsAppliedOnlyWhenAskedFor) {
    PlayerPrefs::SetString("jsonData", R"({"NosOnReward": 4})");
    // No fetch runs here: the call itself reads the stored text, replaces the built-in value of 2
    // and settles the flag.
    fetcher->SetDataFromPrefs();
    EXPECT_EQ(holder->m_JsonData.NosOnReward, 4);
    EXPECT_TRUE(fetcher->dataSet);
}

}  // namespace
