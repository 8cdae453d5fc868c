/*
 * Tests the remote configuration service at two levels. The first group drives it through a fake
 * transport whose answers the test releases by hand, which makes the states before and after an
 * answer visible. The second group uses the HTTP transport against loopback servers and local
 * files, with FetchOnce taking one service through defaults, fetch, wait, activation and lookup.
 * In both, fetched values stay out of sight until ActivateAsync, and a failed fetch leaves the
 * defaults in force.
 */
#include "services/RemoteConfigService.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <thread>

#include "services/FakeConfigTransport.h"
#include "services/HttpConfigTransport.h"
#include "support/TestWorld.h"

namespace {

using namespace std::chrono_literals;
using Status = ServiceTask::Status;

// --- The service's own rules, over a hand-driven source ---------------------------------------

class RemoteConfigServiceTest : public ::testing::Test {
protected:
    // The service takes ownership of the transport, so the test keeps a shared control block
    // through which it answers fetches and reads counters. Members are initialised in declaration
    // order: world and control must stay ahead of service, which uses both, and are destroyed
    // after it.
    RemoteConfigServiceTest()
        : control(std::make_shared<FakeConfigTransport::Control>()),
          service(std::make_unique<FakeConfigTransport>(control), EngineDispatch(world.engine()), 5000ms) {}
    TestWorld world;
    std::shared_ptr<FakeConfigTransport::Control> control;
    RemoteConfigService service;
};

TEST_F(RemoteConfigServiceTest, DefaultsServeUntilFetchedValuesAreActivated) {
    service.SetDefaultsAsync({{"jsonData", "default"}});
    auto task = service.FetchAsync(0ms);
    EXPECT_EQ(service.Info().lastFetchStatus, LastFetchStatus::Pending);
    ASSERT_TRUE(FakeConfigTransport::Answer(*control, FakeConfigTransport::Ok("jsonData", "remote")));
    // The task completes as soon as the transport answers, with no frame in between; a tick is
    // needed for continuations, not for the status.
    EXPECT_EQ(task->status(), Status::Completed);
    EXPECT_EQ(service.Info().lastFetchStatus, LastFetchStatus::Success);
    // A successful fetch alone changes nothing the game reads. The new value appears after
    // activation, so values cannot shift in the middle of a session unasked.
    EXPECT_EQ(service.GetString("jsonData"), "default");
    service.ActivateAsync();
    EXPECT_EQ(service.GetString("jsonData"), "remote");
    // A key with neither a default nor a fetched value reads as an empty string.
    EXPECT_EQ(service.GetString("other"), "");
}

TEST_F(RemoteConfigServiceTest, ContinuationsRunOnTheMainThreadOnAComingFrame) {
    auto task = service.FetchAsync(0ms);
    bool ran = false;
    std::thread::id where;
    task->ContinueWithOnMainThread([&](const ServiceTaskPtr& t) {
        ran = true;
        where = std::this_thread::get_id();
        EXPECT_TRUE(t->IsFaulted());
    });
    // Answers from a second thread, so a continuation run directly by the answer would record the
    // wrong thread id. Joining first makes the later read of ran free of a race and shows that the
    // answer alone did not run it. A default-constructed outcome counts as a failure, hence the
    // faulted task.
    std::thread answer([&] { FakeConfigTransport::Answer(*control, ConfigFetchOutcome{}); });
    answer.join();
    EXPECT_FALSE(ran);
    world.Tick();
    EXPECT_TRUE(ran);
    EXPECT_EQ(where, std::this_thread::get_id());
}

TEST_F(RemoteConfigServiceTest, RequestsDuringAFetchShareItsAnswer) {
    auto a = service.FetchAsync(0ms);
    auto b = service.FetchAsync(0ms);
    // The second request finds one under way and joins it: the transport is asked once, and the
    // single answer completes both tasks.
    EXPECT_EQ(control->fetches, 1);
    FakeConfigTransport::Answer(*control, FakeConfigTransport::Ok("k", "v"));
    EXPECT_EQ(a->status(), Status::Completed);
    EXPECT_EQ(b->status(), Status::Completed);
}

TEST_F(RemoteConfigServiceTest, CacheExpiryServesRecentValuesWithoutAsking) {
    service.FetchAsync(0ms);
    FakeConfigTransport::Answer(*control, FakeConfigTransport::Ok("k", "v"));
    // The values are moments old, well within the hour, so the task is already complete on return
    // and the fetch counter stays at 1.
    EXPECT_EQ(service.FetchAsync(1h)->status(), Status::Completed);
    EXPECT_EQ(control->fetches, 1);
    service.FetchAsync(0ms);  // zero expiry always asks
    EXPECT_EQ(control->fetches, 2);
}

TEST_F(RemoteConfigServiceTest, MinimumIntervalAndServerThrottlingRefuseFetches) {
    // Both settings are in milliseconds: the time-out first, then the minimum interval between
    // fetches, here 3600 * 1000 ms or one hour.
    service.SetConfigSettingsAsync({0, 3600 * 1000});
    service.FetchAsync(0ms);
    FakeConfigTransport::Answer(*control, FakeConfigTransport::Ok("k", "v"));
    // Even a zero expiry does not get past the minimum interval. The refusal comes at once,
    // without reaching the transport.
    auto refused = service.FetchAsync(0ms);
    EXPECT_EQ(refused->status(), Status::Faulted);
    EXPECT_EQ(service.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    // The throttle ends one hour after the first fetch, a moment ago, so just under 60 minutes
    // remain; 59 leaves room for the time the test takes.
    EXPECT_GT(service.Info().throttledEndTime, std::chrono::system_clock::now() + 59min);
    EXPECT_EQ(control->fetches, 1);

    // A second service has no throttle state of its own yet, so its first fetch goes out. It
    // shares the control block, so the counter continues from 1 to 2.
    RemoteConfigService other(std::make_unique<FakeConfigTransport>(control), EngineDispatch(world.engine()));
    other.FetchAsync(0ms);
    ConfigFetchOutcome busy;
    busy.kind = ConfigFetchOutcome::Kind::Throttled;
    // The server's wish to wait 120 s blocks the next fetch even though this service has no
    // minimum interval set; the counter therefore stays at 2.
    busy.retryAfter = 120s;
    FakeConfigTransport::Answer(*control, busy);
    EXPECT_EQ(other.FetchAsync(0ms)->status(), Status::Faulted);
    EXPECT_EQ(control->fetches, 2);
}

TEST_F(RemoteConfigServiceTest, ATimeOutOfZeroMeansTheDefaultNeverNone) {
    service.SetConfigSettingsAsync({0, 0});
    service.FetchAsync(0ms);
    // The 5000 ms come from the constructor argument in the fixture.
    EXPECT_EQ(control->lastTimeout, 5000ms);
    // The fetch must be answered before the next one starts; otherwise the second call would join
    // it and the transport would never see the new time-out.
    FakeConfigTransport::Answer(*control, ConfigFetchOutcome{});
    service.SetConfigSettingsAsync({250, 0});
    service.FetchAsync(0ms);
    EXPECT_EQ(control->lastTimeout, 250ms);
    FakeConfigTransport::Answer(*control, ConfigFetchOutcome{});
}

TEST(RemoteConfigServiceShutdownTest, AFetchStillRunningEndsCancelled) {
    TestWorld world;
    auto control = std::make_shared<FakeConfigTransport::Control>();
    // Declared outside the block so that the task outlives the service and its final status can
    // still be read.
    ServiceTaskPtr task;
    {
        RemoteConfigService service(std::make_unique<FakeConfigTransport>(control), EngineDispatch(world.engine()));
        // Nobody answers this fetch. Destroying the service at the end of the block has to settle
        // the task, or whoever waits on it would wait for ever.
        task = service.FetchAsync(0ms);
    }
    EXPECT_EQ(task->status(), Status::Canceled);
}

// --- Over HTTP, against a loopback server -------------------------------------------------------

// A local server with one route per way of answering.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            // jsonData is a string that itself holds JSON, hence the escaped quotes; count is a
            // plain number beside it.
            res.set_content(R"({"parameters": {"jsonData": "{\"NosOnReward\": 7}", "count": 3}})", "application/json");
        });
        server_.Get("/error", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        server_.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>not the configuration</html>", "text/html");
        });
        server_.Get("/wrongshape", [](const httplib::Request&, httplib::Response& res) {
            // Valid JSON, but without the "parameters" object around the values.
            res.set_content(R"({"jsonData": "{}"})", "application/json");
        });
        server_.Get("/busy", [](const httplib::Request&, httplib::Response& res) {
            res.status = 429;
            res.set_header("Retry-After", "120");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the answer until the test is over, far past the client's time-out.
            std::unique_lock lock(mutex_);
            // The predicate guards against spurious wake-ups and against a release that came
            // before the wait began. The 10 s limit ends the handler even if no release comes.
            released_.wait_for(lock, 10s, [this] { return release_; });
            res.set_content(R"({"parameters": {}})", "application/json");
        });
        // The system picks a free port, and binding before the thread starts means port_ is set
        // before anything reads it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Listening blocks, so it gets its own thread. The constructor then spins until the server
        // runs, so that no request or stop can come too early.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    // The order matters: a handler still waiting in /slow is released first, because the listening
    // thread cannot be joined while a handler is running and would hold up the test for as long as
    // the wait lasts.
    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    // Wakes the /slow handler once release_ turns true; mutex_ guards that flag.
    std::condition_variable released_;
    bool release_ = false;
};

// A socket that accepts connections into its backlog and never answers.
class SilentSocket {
public:
    SilentSocket() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the system to choose one;
        // getsockname reads the choice back after bind.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        // The kernel completes connections for a listening socket by itself, so a client gets
        // connected and then waits for bytes that never come. That exercises the read time-out
        // rather than a refused connection.
        listen(fd_, 4);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentSocket() { close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A port nothing listens on.
int ClosedPort() {
    // The port number is copied out before the socket closes on return, so a later connection to
    // it is refused.
    SilentSocket s;
    return s.port();
}

// What one fetch left behind, copied out because the service is gone by the time the tests look.
struct FetchResult {
    Status status = Status::Pending;
    ConfigInfo info;
    std::string value;
    std::chrono::milliseconds took{0};
};

// Runs a complete cycle with a new service, so throttling or cached values from one call cannot
// affect the next. The transport time-out is 300 ms, while the wait allows 10 s; a fetch that
// never ends thus fails the expectation instead of hanging the test.
FetchResult FetchOnce(TestWorld& world, const std::string& url) {
    RemoteConfigService service(std::make_unique<HttpConfigTransport>(url), EngineDispatch(world.engine()), 300ms);
    service.SetDefaultsAsync({{"jsonData", "built-in"}});
    auto start = std::chrono::steady_clock::now();
    auto task = service.FetchAsync(0ms);
    EXPECT_TRUE(service.WaitUntilIdle(10s)) << url;
    FetchResult r;
    // Taken before the tick and the activation, so it covers the fetch alone.
    r.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    world.Tick();
    r.status = task->status();
    r.info = service.Info();
    // Activated even after a failure: with nothing fetched, the lookup must still return
    // "built-in".
    service.ActivateAsync();
    r.value = service.GetString("jsonData");
    return r;
}

TEST(RemoteConfigHttpTest, ARealFetchBringsTheDocument) {
    TestWorld world;
    LoopbackServer server;
    FetchResult r = FetchOnce(world, server.Url("/ok"));
    EXPECT_EQ(r.status, Status::Completed);
    EXPECT_EQ(r.info.lastFetchStatus, LastFetchStatus::Success);
    // One level of escaping is gone: the inner document arrives as text, ready to be parsed by the
    // game.
    EXPECT_EQ(r.value, R"({"NosOnReward": 7})");
    EXPECT_GT(r.info.fetchTime.time_since_epoch().count(), 0);
}

TEST(RemoteConfigHttpTest, EveryWayOfFailingEndsTheFetchAndKeepsTheDefault) {
    TestWorld world;
    LoopbackServer server;
    SilentSocket silent;
    const std::string dir = (std::filesystem::temp_directory_path() / "stuntyard-no-such-dir").string();
    struct Case {
        std::string url;
        FetchFailureReason reason;
    };
    // The reasons fall into three groups. A server error, an unusable body, a time-out, a refused
    // connection, an unreadable file and an empty address count as Error. A route the server does
    // not have (404) and an unsupported scheme count as Invalid, and status 429 counts as
    // Throttled.
    const std::vector<Case> cases = {
        {server.Url("/error"), FetchFailureReason::Error},
        {server.Url("/garbage"), FetchFailureReason::Error},
        {server.Url("/wrongshape"), FetchFailureReason::Error},
        {server.Url("/missing"), FetchFailureReason::Invalid},
        {server.Url("/busy"), FetchFailureReason::Throttled},
        {server.Url("/slow"), FetchFailureReason::Error},
        {"http://127.0.0.1:" + std::to_string(silent.port()) + "/config", FetchFailureReason::Error},
        {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/config", FetchFailureReason::Error},
        {"file://" + dir + "/config.json", FetchFailureReason::Error},
        {"ftp://127.0.0.1/config", FetchFailureReason::Invalid},
        {"", FetchFailureReason::Error},
    };
    for (const Case& c : cases) {
        FetchResult r = FetchOnce(world, c.url);
        EXPECT_EQ(r.status, Status::Faulted) << c.url;
        EXPECT_EQ(r.info.lastFetchStatus, LastFetchStatus::Failure) << c.url;
        EXPECT_EQ(r.info.lastFetchFailureReason, c.reason) << c.url;
        EXPECT_EQ(r.value, "built-in") << c.url;
        // Nothing waits past the time-out (0.3 s here) by much.
        EXPECT_LT(r.took, 3s) << c.url;
    }
}

TEST(RemoteConfigHttpTest, TheServersRetryAfterSetsTheThrottleEnd) {
    TestWorld world;
    LoopbackServer server;
    FetchResult r = FetchOnce(world, server.Url("/busy"));
    auto now = std::chrono::system_clock::now();
    // The server asked for 120 s, counted from the fetch, so slightly less remains by now. The
    // bounds of 100 and 130 s absorb delays and still rule out a default in place of the header.
    EXPECT_GT(r.info.throttledEndTime, now + 100s);
    EXPECT_LT(r.info.throttledEndTime, now + 130s);
}

TEST(RemoteConfigHttpTest, AFileAddressServesTheSameEnvelope) {
    TestWorld world;
    auto path = std::filesystem::temp_directory_path() / ("stuntyard-config-" + std::to_string(getpid()) + ".json");
    std::ofstream(path) << R"({"parameters": {"jsonData": "{}"}})";
    // The path starts with a slash, so the address gets three after "file:". FetchOnce returns
    // after the fetch is over, which makes removing the file afterwards harmless.
    FetchResult r = FetchOnce(world, "file://" + path.string());
    std::filesystem::remove(path);
    EXPECT_EQ(r.status, Status::Completed);
    EXPECT_EQ(r.value, "{}");
}

TEST(RemoteConfigHttpTest, AnswerParsingKeepsStringsAndWritesOtherValuesAsJson) {
    // Strings are taken without their quotes, while the number becomes "3" and the object compact
    // JSON text. An array in place of the parameters object is a failure, not an empty success.
    auto o = HttpConfigTransport::ParseAnswer(R"({"parameters": {"a": "text", "b": 3, "c": {"x": true}}})");
    ASSERT_EQ(o.kind, ConfigFetchOutcome::Kind::Ok);
    EXPECT_EQ(o.values["a"], "text");
    EXPECT_EQ(o.values["b"], "3");
    EXPECT_EQ(o.values["c"], R"({"x":true})");
    EXPECT_EQ(HttpConfigTransport::ParseAnswer(R"({"parameters": []})").kind, ConfigFetchOutcome::Kind::Failed);
}

}  // namespace
