/*
 * Reads facts about the machine from the kernel's /proc files and starts programs outside the
 * game. One shared state holds a memory size, a reachability value and a URL opener, and each
 * takes precedence over the real source when set. OpenURL passes an address through IsOpenableURL,
 * then gives the argument vector to the replacement opener or to SpawnDetached, which learns
 * through a pipe whether exec worked.
 */
#include "engine/platform/Device.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/time/Engine.h"

namespace {
struct DeviceState {
    int memoryOverrideMB = 0;
    std::optional<NetworkReachability> reachabilityOverride;
    std::function<bool(const std::vector<std::string>&)> urlOpener;
};
DeviceState& State() {
    static DeviceState state;
    return state;
}

// True when a routing table lists a default route on an interface other than loopback.
bool HasDefaultRoute() {
    {
        std::ifstream in("/proc/net/route");
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string iface, dest;
            fields >> iface >> dest;
            if (iface != "lo" && dest == "00000000") return true;
        }
    }
    std::ifstream in6("/proc/net/ipv6_route");
    std::string line;
    while (std::getline(in6, line)) {
        std::istringstream fields(line);
        std::string dest, destLen, rest;
        fields >> dest >> destLen;
        std::string iface;
        // The interface is the last of ten columns. Two are already read, so eight more reads
        // leave it in iface.
        for (int i = 0; i < 8 && fields >> rest; ++i) iface = rest;
        if (dest == std::string(32, '0') && destLen == "00" && iface != "lo") return true;
    }
    return false;
}
}  // namespace

int Device::SystemMemoryMB() {
    if (State().memoryOverrideMB > 0) return State().memoryOverrideMB;
    std::ifstream in("/proc/meminfo");
    std::string key;
    long long kb = 0;
    while (in >> key) {
        if (key == "MemTotal:") {
            in >> kb;
            // MemTotal is in kB: 16384000 becomes 16000 MB. A zero or unreadable value falls
            // through to SDL's figure.
            if (kb > 0) return static_cast<int>(kb / 1024);
            break;
        }
        // Drops the rest of the line so that the next token read is a key again.
        in.ignore(1 << 12, '\n');
    }
    return SDL_GetSystemRAM();
}

void Device::SetSystemMemoryOverrideMB(int mb) { State().memoryOverrideMB = mb > 0 ? mb : 0; }

NetworkReachability Device::internetReachability() {
    if (State().reachabilityOverride) return *State().reachabilityOverride;
    return HasDefaultRoute() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Device::SetReachabilityOverride(std::optional<NetworkReachability> value) { State().reachabilityOverride = value; }

bool Device::IsOpenableURL(const std::string& url) {
    const size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    // The cast to unsigned char matters because tolower is undefined for negative char values.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;
    const size_t hostStart = colon + 3;
    if (hostStart >= url.size() || url[hostStart] == '/') return false;  // no host
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;  // spaces and control characters never belong in an address
    return true;
}

bool Device::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        // Say what was refused without echoing raw control characters into the log.
        std::string shown;
        for (unsigned char c : url.substr(0, 200)) shown += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
        Log::Warning("Refused to open address (only http and https are opened): " + shown);
        return false;
    }
    const std::vector<std::string> argv{"xdg-open", url};
    const bool started = State().urlOpener ? State().urlOpener(argv) : SpawnDetached(argv);
    if (!started) Log::Warning("Could not start xdg-open for " + url);
    return started;
}

void Device::SetUrlOpener(std::function<bool(const std::vector<std::string>&)> opener) {
    State().urlOpener = std::move(opener);
}

bool Device::SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    // Everything the children touch is prepared before fork: after it only
    // async-signal-safe calls are made.
    std::vector<char*> args;
    // These pointers borrow from argv's strings, which stay alive until the function returns.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The pipe closes on a successful exec; a failed exec writes errno into it first.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        // A new session cuts the program loose from the game's controlling terminal.
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(args[0], args.data());
            const int err = errno;
            ssize_t ignored = write(fds[1], &err, sizeof err);
            (void)ignored;
            // _exit skips the exit handlers and stdio flushing that the forked copy inherited from
            // the game.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    // The parent must drop its own write end, or the read below would never reach end of file.
    close(fds[1]);
    int status = 0;
    // The middle child exits right after its fork, so this wait is short. It reaps that child,
    // while the orphaned grandchild is left to the system to reap.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t n;
    while ((n = read(fds[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    close(fds[0]);
    const bool forked = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Zero bytes read means exec succeeded and closed the pipe; a failed exec delivers an errno,
    // so n is positive. The exit status covers a failed second fork, which also leaves the pipe
    // empty.
    return forked && n == 0;
}

void Device::Vibrate() { Log::Info("Vibrate requested (this device has no vibration motor)"); }

void Device::Quit(int exitCode) {
    if (Engine* e = Engine::Instance()) e->RequestQuit(exitCode);
}
