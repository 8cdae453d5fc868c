/*
 * Feeds hand-made SDL events to an SdlInputBackend and checks what Input reports afterwards. The
 * key and controller mappings are called directly, while the other checks go through OnSdlEvent
 * into the InputSystem of an InputWorld. Held state changes as soon as an event is handed over,
 * but press edges and ended touches last until the frame moves on, so the placing of each Tick
 * matters.
 */
#include <gtest/gtest.h>

#include "engine/input/InputRouting.h"
#include "engine/input/InputTestSupport.h"
#include "engine/input/SdlInputBackend.h"

namespace {
// The event is zeroed first, so fields a test does not set read as 0. A non-zero repeat marks a
// key-down that the system generated while the key was held.
SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
}  // namespace

// Scancodes name a key's place on the keyboard, not the letter printed on it. Keypad Enter shares
// Return, and a key without a counterpart, such as Caps Lock, gives None.
TEST(InputSdl, TranslatesKeysByPosition) {
    struct Case {
        SDL_Scancode code;
        KeyCode key;
    } cases[] = {{SDL_SCANCODE_A, KeyCode::A},         {SDL_SCANCODE_Z, KeyCode::Z},
                 {SDL_SCANCODE_1, KeyCode::Alpha1},    {SDL_SCANCODE_0, KeyCode::Alpha0},
                 {SDL_SCANCODE_F1, KeyCode::F1},       {SDL_SCANCODE_F12, KeyCode::F12},
                 {SDL_SCANCODE_UP, KeyCode::UpArrow},  {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
                 {SDL_SCANCODE_SPACE, KeyCode::Space}, {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
                 {SDL_SCANCODE_KP_ENTER, KeyCode::Return}, {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
                 {SDL_SCANCODE_CAPSLOCK, KeyCode::None}};
    for (const Case& c : cases) EXPECT_EQ(SdlInputBackend::FromScancode(c.code), c.key) << KeyCodeName(c.key);
    EXPECT_EQ(SdlInputBackend::FromControllerButton(SDL_CONTROLLER_BUTTON_A), KeyCode::JoystickButton0);
    // The D-pad maps to the arrow keys, so code that reads arrows works with a controller too.
    EXPECT_EQ(SdlInputBackend::FromControllerButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), KeyCode::LeftArrow);
}

TEST(InputSdl, EventsReachTheInputState) {
    InputWorld w;
    ScopedScreenSize screen(800, 600);
    SdlInputBackend sdl(w.input);
    auto* probe = MakeProbe<bool>([] { return Input::GetKeyDown(KeyCode::W); });
    sdl.OnSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
    w.world.Tick();
    sdl.OnSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_W, 1));  // auto-repeat
    w.world.Tick();
    // The repeat must not count as a new press, so the second frame reads false while GetKey stays
    // true.
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    sdl.OnSdlEvent(Key(SDL_KEYUP, SDL_SCANCODE_W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));

    // Fingers: normalised, top-left origin in; pixels from the bottom-left out.
    // SDL's own mouse copy of a finger is ignored.
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    copy.button.which = SDL_TOUCH_MOUSEID;
    // The right button reads as mouse button 1, which is where an unfiltered copy would show.
    copy.button.button = SDL_BUTTON_RIGHT;
    sdl.OnSdlEvent(copy);
    EXPECT_FALSE(Input::GetMouseButton(1));
    sdl.OnSdlEvent(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
    sdl.OnSdlEvent(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // x is 0.25 × 800 = 200; y is flipped, (1 - 0.25) × 600 = 450.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 450));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    sdl.OnSdlEvent(Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f));
    // The lifted touch leaves the list on this tick, which frees id 0.
    w.world.Tick();
    sdl.OnSdlEvent(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f));  // reuses the freed id 0
    // Finger 42 keeps id 1 and moves to index 0, so the new touch is at index 1 with id 0.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);

    // Losing focus lets go of everything.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    sdl.OnSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    sdl.OnSdlEvent(focus);
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::GetMouseButton(0));
}
