/*
 * Checks that presses and releases show up as edges in exactly one frame, whichever way they
 * arrive. Input is injected between frames, or during BeginFrame by LatePump, and a probe records
 * what game code would read in the frame. Whole recorded sequences are then compared, so an edge
 * that comes early, late or twice fails. The last test covers the mapping between key names and
 * codes.
 */
#include <gtest/gtest.h>

#include "engine/input/InputTestSupport.h"

namespace {
// What one frame reads for a key or button. The defaulted comparison lets whole sequences be
// checked at once.
struct Edges {
    bool down, held, up;
    bool operator==(const Edges&) const = default;
};
// Lets gtest print readable values when sequences differ; without it a failure would show raw
// bytes.
std::ostream& operator<<(std::ostream& o, const Edges& e) {
    return o << "{down " << e.down << ", held " << e.held << ", up " << e.up << "}";
}

// A system that presses a key during BeginFrame, as the window's event pump does,
// added after the input system so it runs later in the frame.
struct LatePump : EngineSystem {
    std::function<void()> pump;
    void BeginFrame() override {
        if (pump) pump();
        // The pump runs once, so the key is pressed in a single frame only.
        pump = nullptr;
    }
};
}  // namespace

TEST(InputKeys, EdgesHoldForExactlyTheFrameTheyHappenIn) {
    struct Case {
        const char* what;
        // The readers take a key so that the plain key functions fit as they are; the mouse and
        // Jump lambdas ignore the argument.
        std::function<bool(KeyCode)> down, held, up;
        KeyCode key;
    } cases[] = {
        {"keys", Input::GetKeyDown, Input::GetKey, Input::GetKeyUp, KeyCode::Space},
        {"mouse button 1", [](KeyCode) { return Input::GetMouseButtonDown(1); },
         [](KeyCode) { return Input::GetMouseButton(1); }, [](KeyCode) { return Input::GetMouseButtonUp(1); },
         KeyCode::Mouse1},
        {"Jump via Space", [](KeyCode) { return Input::GetButtonDown("Jump"); },
         [](KeyCode) { return Input::GetButton("Jump"); }, [](KeyCode) { return Input::GetButtonUp("Jump"); },
         KeyCode::Space},
        {"Jump via gamepad A", [](KeyCode) { return Input::GetButtonDown("Jump"); },
         [](KeyCode) { return Input::GetButton("Jump"); }, [](KeyCode) { return Input::GetButtonUp("Jump"); },
         KeyCode::JoystickButton0},
    };
    for (const Case& c : cases) {
        InputWorld w;
        const KeyCode key = c.key;
        auto* probe = MakeProbe<Edges>([&] { return Edges{c.down(key), c.held(key), c.up(key)}; });
        w.input.SetKey(key, true);
        w.world.Tick();  // pressed
        w.world.Tick();  // held
        w.input.SetKey(key, false);
        w.world.Tick();  // released
        w.world.Tick();  // idle
        // Both events land before the next frame, when the key is already up again. Looking only
        // at the current state would lose the tap.
        w.input.SetKey(key, true);
        w.input.SetKey(key, false);
        w.world.Tick();  // tapped between two frames: both edges, never held
        const std::vector<Edges> expected = {
            {true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}, {true, false, true}};
        EXPECT_EQ(probe->seen, expected) << c.what;
    }
}

TEST(InputKeys, EventsPumpedLaterInBeginFrameStillReachThatFrame) {
    InputWorld w;
    LatePump pump;
    w.world.engine().AddSystem(&pump);
    auto* probe = MakeProbe<bool>([] { return Input::GetKeyDown(KeyCode::F); });
    pump.pump = [&] { w.input.SetKey(KeyCode::F, true); };
    w.world.Tick();
    w.world.Tick();
    // True in the very frame the pump ran, and false in the next although the key is still down.
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false}));
    // The engine was given a pointer to a local. The pump is declared after the world and so is
    // destroyed first, which means it has to be taken out by hand.
    w.world.engine().RemoveSystem(&pump);
}

TEST(InputKeys, RepeatsAreNotPressesAndReleaseAllLetsGo) {
    InputWorld w;
    // Packs both edges into one number: 1 for down, 2 for up, 3 for both.
    auto* probe = MakeProbe<int>([] { return int(Input::GetKeyDown(KeyCode::C)) + 2 * int(Input::GetKeyUp(KeyCode::C)); });
    w.input.SetKey(KeyCode::C, true);
    w.world.Tick();
    // A second press without a release, as a keyboard's auto-repeat sends; the 0 in the expected
    // list shows that it makes no new edge.
    w.input.SetKey(KeyCode::C, true);
    w.input.SetKey(KeyCode::Z, true);
    w.input.TouchBegin(0, {10, 10});
    w.input.SetGamepadStick({1, 0});
    w.world.Tick();
    EXPECT_TRUE(Input::anyKey());
    w.input.ReleaseAll();
    // Letting go through ReleaseAll still counts as a release, so this frame records the up edge,
    // 2.
    w.world.Tick();
    EXPECT_EQ(probe->seen, (std::vector<int>{1, 0, 2}));
    EXPECT_FALSE(Input::anyKey());
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    // Would read 1 if the stick had kept its position.
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
}

TEST(InputKeys, KeyNamesRoundTrip) {
    // Starts at 1, leaving code 0 out of the round trip. Two keys sharing one name would fail
    // here, since a name can lead back to only one of them.
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
    }
    EXPECT_EQ(KeyCodeFromName("space"), KeyCode::Space);
    EXPECT_EQ(KeyCodeFromName("7"), KeyCode::Alpha7);
    // Names that match no key, the empty one included, give no value instead of some default key.
    EXPECT_EQ(KeyCodeFromName("F13"), std::nullopt);
    EXPECT_EQ(KeyCodeFromName(""), std::nullopt);
}
