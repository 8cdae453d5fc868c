/*
 * Turns the command line into options and tells the caller whether to run or exit. Flags are bound
 * to fields of result.options, so parsing writes straight into the value returned, and a field
 * whose flag is absent keeps its default. Help, version requests and bad input leave the parser as
 * exceptions, which become an exit action and code.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    AppOptions& o = result.options;
    CLI::App app{"Stuntyard: drive stunt courses of ramps, boosters and jumps.", "stuntyard"};
    app.set_version_flag("--version", std::string("stuntyard ") + STUNTYARD_VERSION);
    app.add_flag("--headless", o.headless, "Run without a window, sound or GPU (null backends)");
    app.add_option("--data-dir", o.dataDir, "Folder for saved progress, the log and analytics");
    app.add_option("--frames", o.frames, "Run this many frames, save and quit")->check(CLI::PositiveNumber);
    app.add_flag("--print-prefs", o.printPrefs, "Print the saved progress as one JSON object and exit");
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the screen after --frames frames");
    app.add_flag("--showcase", o.showcase, "Open the renderer's test scene");
    app.add_option("--config-url", o.configUrl, "Remote configuration address (http(s):// or file://)");
    app.add_option("--settings", o.settingsFile, "Deployment settings file (JSON)");
    app.add_option("--content-dir", o.contentDir, "Folder holding the game's content");
    // Mode, env and slot stay at -1 when not given, as the range checks run only on typed values.
    // GameMain uses that to fill in the missing one: --mode 1 alone opens slot 10, --slot 23 alone
    // opens mode 2.
    app.add_option("--mode", o.mode, "Open a level directly: mode 0 stunt, 1 short stunt, 2 drag")
        ->check(CLI::Range(0, 2));
    app.add_option("--env", o.env, "Environment 0 city, 1 space, 2 wild west")->check(CLI::Range(0, 2));
    app.add_option("--slot", o.slot, "Level slot 0-29 (with --mode)")->check(CLI::Range(0, 29));
    app.add_flag("--autoplay", o.autoplay, "Let the autopilot drive");
    app.add_option("--autoplay-offers", o.autoplayOffers, "Autopilot answer to offers")
        ->check(CLI::IsMember({"accept", "decline"}));
    app.add_option("--input-script", o.inputScript, "Feed a JSON timeline of input events");
    app.add_option("--width", o.width, "Window width")->check(CLI::Range(320, 7680));
    app.add_option("--height", o.height, "Window height")->check(CLI::Range(240, 4320));
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
    try {
        // CLI11 derives its help and version exceptions from ParseError, so their handlers must
        // come before the general one, or both requests would end as errors with code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        result.action = ParseResult::Action::Exit;
        return result;
    } catch (const CLI::CallForVersion&) {
        std::cout << "stuntyard " << STUNTYARD_VERSION << "\n";
        result.action = ParseResult::Action::Exit;
        return result;
    } catch (const CLI::ParseError& e) {
        std::cerr << "stuntyard: " << e.what() << "\n\n" << app.help();
        result.action = ParseResult::Action::Exit;
        result.exitCode = 2;
        return result;
    }
    // PositiveNumber has already rejected --frames 0, so a value of 0 or less here is the default
    // -1: the flag was not given.
    if (!o.screenshot.empty() && o.frames <= 0) {
        std::cerr << "stuntyard: --screenshot needs --frames N\n\n" << app.help();
        result.action = ParseResult::Action::Exit;
        result.exitCode = 2;
    }
    return result;
}
