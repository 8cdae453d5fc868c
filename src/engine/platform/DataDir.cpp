#include "engine/platform/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeDir() {
    std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return home;
    // Services and some launchers start us without HOME; the user database
    // still knows where the player's home is.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

}  // namespace

std::string DefaultDataDir() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const std::string xdg = EnvOrEmpty("XDG_DATA_HOME");
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "stuntyard").string();
    const std::string home = HomeDir();
    // Without any home there is no right place; the working directory at least
    // keeps progress somewhere the player can find it.
    if (home.empty()) return "stuntyard-data";
    return (fs::path(home) / ".local" / "share" / "stuntyard").string();
}

bool EnsureDir(const std::string& path) {
    if (path.empty()) {
        Log::Error("Cannot create data directory: the path is empty");
        return false;
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    std::error_code statEc;
    if (fs::is_directory(path, statEc)) return true;
    if (!ec) ec = statEc;
    const std::string reason = ec ? ec.message() : std::string("a file of that name is in the way");
    Log::Error("Cannot create data directory " + path + ": " + reason);
    return false;
}
