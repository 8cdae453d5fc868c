/*
 * Exercises the points where the engine meets the operating system: opening web addresses,
 * starting programs, reading memory size and network state, and quitting. The address tests
 * replace the opener with a lambda that records argument vectors, so no browser starts, and they
 * look for refusals in the test world's log. Memory and reachability overrides are static state,
 * so each test that sets one also clears it.
 */
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "support/TestWorld.h"

namespace {

TEST(Device, OnlyWellFormedHttpAndHttpsAddressesAreOpenable) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The accepted rows include an upper-case scheme. The refused ones cover other schemes, a
    // missing scheme or host, and a space, newline or DEL character in the address.
    const Case cases[] = {
        {"https://example.org/app?id=1", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/Path", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/file", false},
        {"mailto:someone@example.org", false},
        {"example.org", false},
        {"", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--new-window", false},
        {"https://example.org/\x7f", false},
        {"-https://example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Device::IsOpenableURL(c.url), c.ok) << '"' << c.url << '"';
}

class DeviceOpenUrl : public ::testing::Test {
protected:
    // The lambda captures this fixture, so TearDown must clear the opener before the fixture and
    // its vector are destroyed.
    void SetUp() override {
        Device::SetUrlOpener([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return opens;
        });
    }
    void TearDown() override { Device::SetUrlOpener(nullptr); }
    TestWorld w;
    std::vector<std::vector<std::string>> launched;
    // Returned by the fake opener; false plays a launcher that could not be started.
    bool opens = true;
};

TEST_F(DeviceOpenUrl, AcceptedAddressesGoToXdgOpenAsOneArgument) {
    // The shell metacharacters must arrive unsplit and unexpanded inside the second element of the
    // vector.
    const std::string url = "https://example.org/store?id=1&x=$(reboot);echo${IFS}hi|sh";
    EXPECT_TRUE(Device::OpenURL(url));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", url})) << "an argument vector, never a shell line";
    opens = false;
    EXPECT_FALSE(Device::OpenURL("https://example.org"));
    EXPECT_TRUE(w.log().Contains("Could not start xdg-open"));
}

TEST_F(DeviceOpenUrl, OtherSchemesAreRefusedLoggedAndNeverLaunched) {
    EXPECT_FALSE(Device::OpenURL("file:///home/user/.ssh/id_rsa"));
    // \x1b is the escape byte that starts terminal control sequences; the log must show a question
    // mark in its place.
    EXPECT_FALSE(Device::OpenURL("javascript:alert(1)\x1b[2J"));
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(w.log().Contains("Refused to open address (only http and https are opened): file:///home/user/.ssh/id_rsa"));
    EXPECT_TRUE(w.log().Contains("javascript:alert(1)?[2J")) << "control characters are not echoed raw";
}

TEST(Device, SpawnDetachedReportsWhetherTheProgramCouldRun) {
    EXPECT_TRUE(Device::SpawnDetached({"true"}));
    // The failure has to reach the caller even though the program would run detached.
    EXPECT_FALSE(Device::SpawnDetached({"/nonexistent/stuntyard-no-such-program"}));
    EXPECT_FALSE(Device::SpawnDetached({}));
}

TEST(Device, MemoryComesFromTheMachineUnlessOverridden) {
    const int real = Device::SystemMemoryMB();
    EXPECT_GT(real, 64);
    Device::SetSystemMemoryOverrideMB(2999);
    EXPECT_EQ(Device::SystemMemoryMB(), 2999);
    // Zero removes the override, so the machine's own figure must come back.
    Device::SetSystemMemoryOverrideMB(0);
    EXPECT_EQ(Device::SystemMemoryMB(), real);
}

TEST(Device, ReachabilityOverrideWinsAndClears) {
    const NetworkReachability real = Device::internetReachability();
    Device::SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
    Device::SetReachabilityOverride(std::nullopt);
    EXPECT_EQ(Device::internetReachability(), real);
}

TEST(Device, QuitEndsTheRunAndVibrateOnlyLogs) {
    TestWorld w;
    Device::Vibrate();
    EXPECT_TRUE(w.log().Contains("Vibrate requested"));
    EXPECT_FALSE(w.engine().quitRequested());
    Device::Quit(3);
    EXPECT_TRUE(w.engine().quitRequested());
    EXPECT_EQ(w.engine().exitCode(), 3);
}

}  // namespace
