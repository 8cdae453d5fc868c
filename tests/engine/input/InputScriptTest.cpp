/*
 * Covers input scripts from JSON text to what game code reads. Parse and LoadFile turn text into
 * time-ordered events and report problems as log lines, so those tests build a TestWorld first and
 * count its lines. The playback tests build a script with chained calls, hand it to the
 * InputSystem of an InputWorld and step frames. A probe's Update then samples Input once per
 * frame, while on-screen buttons and object taps arrive through handlers, or as warnings when no
 * handler is set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/input/InputTestSupport.h"
#include "engine/time/Time.h"

using Kind = InputScriptEvent::Kind;

// The entries are written out of time order: the tap at 2.0 comes first in the text and must end
// up last. Two events share t 1.0, the axis and then the pointer, and they must keep their written
// order, so sorting has to be stable for equal times.
TEST(InputScript, ParsesEveryActionInTimeOrder) {
    TestWorld w;
    auto script = InputScript::Parse(R"([
        {"t": 2.0, "tap": "PlayButton"},
        {"t": 0.5, "key": "Space", "down": true},
        {"t": 1.0, "axis": "Horizontal", "value": -1},
        {"t": 1.0, "pointer": 1, "x": 960, "y": 540.5, "down": true},
        {"t": 1.5, "pointer": 1, "x": 970, "y": 540},
        {"t": 1.6, "pointer": 1, "x": 970, "y": 540, "down": false},
        {"t": 1.8, "button": "Gas", "down": true}
    ])",
                                     "drive.json");
    ASSERT_TRUE(script);
    // A script without mistakes logs nothing.
    EXPECT_TRUE(w.log().Lines().empty());
    const auto& e = script->events();
    ASSERT_EQ(e.size(), 7u);
    // The pointer entries differ by their "down" field: true gives PointerDown, false gives
    // PointerUp, and leaving it out gives PointerMove.
    const Kind order[] = {Kind::Key,       Kind::Axis,   Kind::PointerDown, Kind::PointerMove,
                          Kind::PointerUp, Kind::Button, Kind::Tap};
    for (size_t i = 0; i < e.size(); ++i) EXPECT_EQ(e[i].kind, order[i]) << i;
    EXPECT_EQ(e[0].key, KeyCode::Space);
    EXPECT_TRUE(e[0].down);
    EXPECT_EQ(e[1].name, "Horizontal");
    EXPECT_EQ(e[1].value, -1.f);
    EXPECT_EQ(e[2].pointer, 1);
    EXPECT_EQ(e[2].position, Vector2(960, 540.5f));
    EXPECT_EQ(e[5].name, "Gas");
    EXPECT_EQ(e[6].name, "PlayButton");
    // The duration is the time of the latest event, here the tap at 2.0, not of the last entry in
    // the text.
    EXPECT_DOUBLE_EQ(script->duration(), 2.0);
}

TEST(InputScript, BadEntriesGiveOneLineEachAndAreLeftOut) {
    // Each problem is a fragment to find in the log line, not the whole line. An entry can be
    // wrong in two ways and still give one line: with "dwon" there is an unknown field and also no
    // "down", and the unknown field is what gets reported.
    struct Case {
        const char* entry;
        const char* problem;
    } cases[] = {
        {R"(5)", "an event is a JSON object"},
        {R"({"key": "Space", "down": true})", "missing \"t\""},
        {R"({"t": "soon", "key": "Space", "down": true})", "\"t\" must be a number"},
        {R"({"t": -1, "key": "Space", "down": true})", "must not be negative"},
        {R"({"t": 1})", "no action"},
        {R"({"t": 1, "key": "Space", "axis": "Horizontal"})", "one action"},
        {R"({"t": 1, "key": "Spcae", "down": true})", "unknown key \"Spcae\""},
        {R"({"t": 1, "key": "Space"})", "missing \"down\""},
        {R"({"t": 1, "key": "Space", "down": 1})", "\"down\" must be true or false"},
        {R"({"t": 1, "key": "Space", "dwon": true})", "unknown field \"dwon\""},
        {R"({"t": 1, "axis": "Horizontal"})", "\"value\""},
        {R"({"t": 1, "axis": "Horizontal", "value": 2})", "between -1 and 1"},
        {R"({"t": 1, "axis": "", "value": 0})", "non-empty string"},
        {R"({"t": 1, "pointer": -1, "x": 0, "y": 0, "down": true})", "whole number"},
        {R"({"t": 1, "pointer": 0, "x": 0, "down": true})", "\"x\" and \"y\""},
        {R"({"t": 1, "button": "Gas"})", "missing \"down\""},
        {R"({"t": 1, "tap": 3})", "\"tap\" must be a non-empty string"},
    };
    for (const Case& c : cases) {
        TestWorld w;
        // The bad entry sits between two good ones, so the test shows that parsing carries on
        // after it. The text around it stays valid JSON, which keeps this apart from the
        // whole-file failures.
        const std::string text = std::string(R"([{"t": 0, "key": "A", "down": true}, )") + c.entry +
                                 R"(, {"t": 3, "key": "A", "down": false}])";
        auto script = InputScript::Parse(text, "scripts/bad.json");
        // A bad entry does not fail the whole script; Parse still returns one with the other
        // events.
        ASSERT_TRUE(script) << c.entry;
        EXPECT_EQ(script->events().size(), 2u) << "good entries around a bad one stay: " << c.entry;
        const auto lines = w.log().Lines();
        ASSERT_EQ(lines.size(), 1u) << c.entry;
        // The index counts from zero, so the middle entry is [1]. The name is the second argument
        // of Parse, used as given.
        EXPECT_NE(lines[0].find("Input script 'scripts/bad.json': entry [1]: "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
    }
}

TEST(InputScript, UnreadableFilesGiveOneLine) {
    // The folder is shared by all cases and removed at the end. A failed ASSERT returns before
    // that, and create_directories accepts a folder that is already there.
    const auto dir = std::filesystem::temp_directory_path() / "stuntyard_input_script_test";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* file;
        const char* text;  // nullptr: the file does not exist
        const char* problem;
    } cases[] = {{"missing.json", nullptr, "the file cannot be opened"},
                 {"cut.json", R"([{"t": 1, "key")", "not JSON (it breaks at byte"},
                 {"object.json", R"({"t": 1, "key": "Space", "down": true})", "expected a JSON array of events"}};
    for (const Case& c : cases) {
        TestWorld w;
        const std::string path = (dir / c.file).string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // LoadFile opens it. A null text skips the write and leaves the file absent.
        if (c.text) std::ofstream(path) << c.text;
        EXPECT_FALSE(InputScript::LoadFile(path)) << c.file;
        ASSERT_EQ(w.log().Lines().size(), 1u) << c.file;
        // Trouble with the whole file names the path and has no entry index.
        EXPECT_TRUE(w.log().Contains("Input script '" + path + "': " + c.problem)) << w.log().Lines()[0];
    }
    {
        TestWorld w;
        const std::string path = (dir / "good.json").string();
        std::ofstream(path) << R"([{"t": 0.1, "tap": "Garage"}])";
        auto script = InputScript::LoadFile(path);
        ASSERT_TRUE(script);
        EXPECT_EQ(script->events().size(), 1u);
    }
    std::filesystem::remove_all(dir);
}

TEST(InputScript, PlaysOnRealTimeIntoTheSameStateAsDevices) {
    InputWorld w;
    Time::SetTimeScale(0.f);  // a paused game: the script still runs
    std::vector<std::string> presses;
    std::vector<std::string> taps;
    // Both handlers write to local vectors captured by reference.
    Input::SetUiButtonHandler([&](const std::string& n, bool down) { presses.push_back(n + (down ? "+" : "-")); });
    Input::SetTapHandler([&](const std::string& n) { taps.push_back(n); });
    struct Frame {
        bool jumpDown;
        float joystick;
        int touches;
        bool mouse;
    };
    // The script taps Space but the probe reads "Jump", so the key binding is exercised as well.
    auto* probe = MakeProbe<Frame>([] {
        return Frame{Input::GetButtonDown("Jump"), Input::GetAxis("VerticalJoystick"), Input::touchCount(),
                     Input::GetMouseButton(0)};
    });
    InputScript script;
    script.Tap(0.0, KeyCode::Space, 0.1)
        .Axis(0.05, "VerticalJoystick", 0.75f)
        .PointerDown(0.06, 0, {100, 100})
        .PointerUp(0.1, 0, {100, 100})
        .Button(0.1, "Gas", true)
        .Button(0.14, "Gas", false)
        .TapObject(0.14, "NextButton");
    w.input.PlayScript(script);
    EXPECT_TRUE(w.input.scriptPlaying());
    w.world.Frames(8);  // 0.02 .. 0.16 s

    // The handlers are cleared before the first ASSERT, which could return early and leave them
    // pointing at vectors that are gone.
    Input::SetUiButtonHandler(nullptr);
    Input::SetTapHandler(nullptr);
    ASSERT_EQ(probe->seen.size(), 8u);
    // Frame k starts at (k + 1) × 0.02 s; an event fires in the first frame at or past its time.
    const bool jump[] = {true, false, false, false, false, false, false, false};
    // The axis event at 0.05 falls between frame 1 (0.04 s) and frame 2 (0.06 s), so it shows from
    // index 2. Nothing sets it back, so the value stays.
    const float joy[] = {0, 0, 0.75f, 0.75f, 0.75f, 0.75f, 0.75f, 0.75f};
    const int touches[] = {0, 0, 1, 1, 1, 0, 0, 0};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(probe->seen[i].jumpDown, jump[i]) << i;
        EXPECT_EQ(probe->seen[i].joystick, joy[i]) << i;
        EXPECT_EQ(probe->seen[i].touches, touches[i]) << i;
        // Pointer 0 also acts as mouse button 0. Its release at 0.1 lands in frame 4, where the
        // lifted touch is still counted for that frame but the mouse button already reads as up.
        EXPECT_EQ(probe->seen[i].mouse, touches[i] == 1 && i != 4) << i;
    }
    EXPECT_EQ(presses, (std::vector<std::string>{"Gas+", "Gas-"}));
    EXPECT_EQ(taps, std::vector<std::string>{"NextButton"});
    // The last events are due at 0.14 s, which is frame 6, so the script has finished by the
    // eighth frame.
    EXPECT_FALSE(w.input.scriptPlaying());
}

// No handlers are set here, so each event leaves a warning with the name it was meant for. Events
// at time 0 fire in the first tick.
TEST(InputScript, UnhandledButtonsAndTapsWarn) {
    InputWorld w;
    w.input.PlayScript(InputScript().Button(0, "Brake", true).TapObject(0, "Shop"));
    w.world.Tick();
    EXPECT_TRUE(w.world.log().Has("Input script: nothing handles the on-screen button 'Brake'"));
    EXPECT_TRUE(w.world.log().Has("Input script: nothing handles a tap on 'Shop'"));
}
