#include "engine/ui/Button.h"

#include "engine/ui/UITestSupport.h"

namespace {

class UIButton : public UITest {
protected:
    UIButton() {
        canvas = UI::CreateCanvas("Canvas");
        button = UI::CreateButton("Play", canvas->transform(), "PLAY", Color::Hex(0x2fbf71));
        button->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {}, {400.f, 120.f});
        button->onClick.AddListener([this] { log.push_back("first"); });
        button->onClick.AddListener([this] { log.push_back("second"); });
        Frame();
        at = CenterOf(button);
    }
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    Vector2 at;
    std::vector<std::string> log;
};

}  // namespace

// Listeners run in order on a click; a removed listener stays quiet; the caption
// does not block the tap.
TEST_F(UIButton, ClickRunsListenersInOrder) {
    Tap(at + Vector2{0.f, 5.f});  // over the caption
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    ListenerId third = button->onClick.AddListener([this] { log.push_back("third"); });
    button->onClick.RemoveListener(third);
    log.clear();
    Tap(at);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

// Only a press and release on the button click; sliding off before release cancels.
TEST_F(UIButton, ReleaseOutsideDoesNotClick) {
    events.FeedPointer(kMousePointerId, at, true);
    Frame();
    events.FeedPointer(kMousePointerId, at + Vector2{400.f, 0.f}, true);
    Frame();
    events.FeedPointer(kMousePointerId, at + Vector2{400.f, 0.f}, false);
    Frame();
    EXPECT_TRUE(log.empty());
    // Pressing outside and releasing over it does not click either.
    events.FeedPointer(kMousePointerId, at + Vector2{400.f, 0.f}, true);
    Frame();
    events.FeedPointer(kMousePointerId, at, false);
    Frame();
    EXPECT_TRUE(log.empty());
}

// A non-interactable button ignores pointers and scripted presses and looks
// disabled; its own switch and a canvas group above both count.
TEST_F(UIButton, InteractableGatesClicksAndLook) {
    button->SetInteractable(false);
    Tap(at);
    button->Press();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    for (int i = 0; i < 10; ++i) Frame();  // let the fade finish
    Graphic* bg = button->targetGraphic.get();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->stateTint(), button->colors.disabledColor);

    button->SetInteractable(true);
    CanvasGroup* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(at);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(button->IsInteractable());
    group->interactable = true;
    Tap(at);
    EXPECT_EQ(log.size(), 2u);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(bg->stateTint(), button->colors.normalColor);

    // Turning it off mid-press drops the press, and the release clicks nothing.
    log.clear();
    events.FeedPointer(0, at, true);
    Frame();
    EXPECT_TRUE(button->isPressed());
    button->SetInteractable(false);
    EXPECT_FALSE(button->isPressed());
    button->SetInteractable(true);
    events.FeedPointer(0, at, false);
    Frame();
    EXPECT_TRUE(log.empty());
}

// The pressed and highlighted looks follow the pointer, on real time even while
// the game is paused.
TEST_F(UIButton, PressedLookFadesInWhilePaused) {
    Time::SetTimeScale(0.f);
    events.FeedPointer(kMousePointerId, at, false);  // hover
    Frame();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
    events.FeedPointer(kMousePointerId, at, true);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(button->targetGraphic.get()->stateTint(), button->colors.pressedColor);
    events.FeedPointer(kMousePointerId, at, false);
    Frame();
    EXPECT_EQ(log.size(), 2u);
    Time::SetTimeScale(1.f);
}
