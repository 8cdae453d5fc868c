#pragma once
// The game binary's flags. Parsing never exits the process itself: it returns
// what main should do, so tests can parse command lines too.
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;
    std::string dataDir;        // empty: the default data directory
    int frames = -1;            // > 0: run that many frames, save, quit
    bool printPrefs = false;
    std::string screenshot;     // PNG written after `frames` frames
    bool showcase = false;
    std::string configUrl;      // remote configuration endpoint (overrides the settings file)
    std::string settingsFile;   // deployment settings (JSON)
    std::string contentDir;     // empty: next to the binary, else the source tree's
    int mode = -1, env = -1, slot = -1;
    bool autoplay = false;
    std::string autoplayOffers = "decline";
    std::string inputScript;
    int width = 1280, height = 720;
    bool fullscreen = false;
};

struct ParseResult {
    enum class Action { Run, Exit } action = Action::Run;
    int exitCode = 0;
    AppOptions options;
};

// Parses argv; on --help/--version prints and asks to exit 0; on a bad flag
// prints one line and the usage and asks to exit 2.
ParseResult ParseCommandLine(int argc, const char* const* argv);
