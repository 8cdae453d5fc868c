#pragma once
// Facts about the machine and the few things the game asks of it: memory size,
// network reachability, opening a web address, vibration, quitting.
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Device {
public:
    // --- Facts ---------------------------------------------------------------------------
    // Total system memory in MB (from /proc/meminfo, else SDL), or the override when set.
    static int SystemMemoryMB();
    // Pretends the machine has `mb` MB (quality tests, low-memory trials); 0 reads the OS again.
    static void SetSystemMemoryOverrideMB(int mb);
    // Whether the internet may be reachable. A desktop has no carrier network, so
    // this is "local area network" whenever the kernel has a default route (IPv4 or
    // IPv6) and "not reachable" otherwise: a cheap, offline check that sends nothing.
    static NetworkReachability internetReachability();
    static void SetReachabilityOverride(std::optional<NetworkReachability> value);
    static std::string platform() { return "Linux"; }

    // --- Web addresses ---------------------------------------------------------------------
    // Opens an http or https address in the desktop's browser (xdg-open, started with an
    // argument vector, never through a shell). Any other scheme, or an address with
    // spaces or control characters, is refused and logged. True when the opener started.
    static bool OpenURL(const std::string& url);
    // True when OpenURL would accept `url`.
    static bool IsOpenableURL(const std::string& url);
    // Replaces how an accepted address is opened (tests record it instead); empty restores xdg-open.
    static void SetUrlOpener(std::function<bool(const std::vector<std::string>& argv)> opener);
    // Starts `argv` as a detached process (double fork, so no zombie is left) and reports
    // whether the program could be executed. Never blocks on the program itself.
    static bool SpawnDetached(const std::vector<std::string>& argv);

    // --- Other requests ---------------------------------------------------------------------
    // Desktops have no vibration motor: logs the request and does nothing else.
    static void Vibrate();
    // Asks the engine to end the run after this frame.
    static void Quit(int exitCode = 0);
};
