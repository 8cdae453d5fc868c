#include "engine/ui/EventSystem.h"

#include "engine/ui/UITestSupport.h"

namespace {

// Two rows of three buttons (row 0 on top), and a volume slider below them.
class UINavigation : public UITest {
protected:
    UINavigation() {
        Canvas* canvas = UI::CreateCanvas("Menu");
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col) {
                std::string name = "B" + std::to_string(row) + std::to_string(col);
                Button* b = UI::CreateButton(name, canvas->transform(), name, Color::gray());
                b->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {-450.f + 450.f * col, 250.f - 200.f * row},
                                                         {300.f, 120.f});
                b->onClick.AddListener([this, name] { clicks.push_back(name); });
                grid[row][col] = b;
            }
        slider = UI::CreateSlider("Volume", canvas->transform(), Color::gray(), Color::green(), Color::white());
        slider->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.f, -200.f}, {600.f, 40.f});
        Frame();
    }
    std::string Focus() {
        GameObject* go = events.currentSelectedGameObject();
        return go ? go->name() : "none";
    }
    void Key(MoveDirection d) {
        events.FeedNavigate(d);
        Frame();
    }
    Button* grid[2][3] = {};
    Slider* slider = nullptr;
    std::vector<std::string> clicks;
};

}  // namespace

// Arrows move to the nearest control in that direction; the first press picks the
// first control; edges stop; submit clicks the focused button with its look shown.
TEST_F(UINavigation, ArrowsMoveFocusAndSubmitClicks) {
    events.FeedSubmit();  // nothing focused yet: only picks a start
    Frame();
    EXPECT_EQ(Focus(), "B00");
    EXPECT_TRUE(clicks.empty());
    struct Step {
        MoveDirection dir;
        const char* expect;
    };
    const Step steps[] = {{MoveDirection::Right, "B01"}, {MoveDirection::Right, "B02"}, {MoveDirection::Right, "B02"},
                          {MoveDirection::Down, "B12"},  {MoveDirection::Left, "B11"},  {MoveDirection::Up, "B01"},
                          {MoveDirection::Down, "B11"},  {MoveDirection::Down, "Volume"}};
    for (const Step& s : steps) {
        Key(s.dir);
        EXPECT_EQ(Focus(), s.expect);
    }
    Key(MoveDirection::Up);
    EXPECT_EQ(grid[1][1]->currentSelectionState(), SelectionState::Selected);
    events.FeedSubmit();
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"B11"});

    // Non-interactable controls are skipped (the nearest one left is then up a row);
    // explicit links override the geometry.
    grid[1][0]->SetInteractable(false);
    Key(MoveDirection::Left);
    EXPECT_EQ(Focus(), "B00");
    grid[0][0]->navigation.mode = Navigation::Mode::Explicit;
    grid[0][0]->navigation.selectOnRight = grid[1][2];
    Key(MoveDirection::Right);
    EXPECT_EQ(Focus(), "B12");
}

// Tab order follows the hierarchy and wraps; a slider takes left and right for its
// value but lets up and down move on.
TEST_F(UINavigation, TabOrderAndSliderKeys) {
    grid[0][0]->Select();
    Key(MoveDirection::Previous);
    EXPECT_EQ(Focus(), "Volume");
    Key(MoveDirection::Next);
    EXPECT_EQ(Focus(), "B00");
    Key(MoveDirection::Next);
    EXPECT_EQ(Focus(), "B01");

    slider->Select();
    Key(MoveDirection::Right);
    Key(MoveDirection::Right);
    EXPECT_NEAR(slider->value(), 0.2f, 1e-5f);
    Key(MoveDirection::Left);
    EXPECT_NEAR(slider->value(), 0.1f, 1e-5f);
    EXPECT_EQ(Focus(), "Volume");
    Key(MoveDirection::Up);
    EXPECT_EQ(Focus(), "B11");
}

// A tap focuses quietly (no lit focus on touch screens); the first key then shows
// the focus where the tap left it. Cancel raises its event.
TEST_F(UINavigation, PointerFocusIsQuietUntilAKey) {
    Tap(CenterOf(grid[0][2]));
    EXPECT_EQ(Focus(), "B02");
    EXPECT_FALSE(events.focusVisible());
    EXPECT_EQ(grid[0][2]->currentSelectionState(), SelectionState::Normal);
    events.FeedSubmit();  // reveals, does not click again
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"B02"});
    EXPECT_EQ(grid[0][2]->currentSelectionState(), SelectionState::Selected);
    Key(MoveDirection::Down);
    EXPECT_EQ(Focus(), "B12");

    int cancels = 0;
    events.onCancel().AddListener([&] { ++cancels; });
    events.FeedCancel();
    Frame();
    EXPECT_EQ(cancels, 1);
    // Tapping empty space clears the focus.
    Tap({20.f, 20.f});
    EXPECT_EQ(Focus(), "none");
}
