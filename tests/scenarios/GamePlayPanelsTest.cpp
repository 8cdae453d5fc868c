/*
 * Measures the layout of the gameplay panels at three window sizes. Each case runs the game into a
 * level, changes the window size, then shows ten panels one after another and checks the screen
 * rectangles of their active buttons and labels. Screen and UIContext each hold the size, so both
 * are set together and both are put back afterwards.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIContext.h"
#include "scenarios/GamePlayRun.h"

namespace {

struct Window {
    const char* name;
    int width, height;
};

class GamePlayPanels : public ::testing::TestWithParam<Window> {
protected:
    // Runs after a failed ASSERT too, so the changed size does not reach later tests.
    void TearDown() override {
        Screen::SetSize(1280, 720);
        UIContext::Instance().SetScreenSize(1280, 720);
    }
};

// One pixel of slack absorbs rounding: in a 1280 px window a right edge at 1281 passes and one at
// 1281.5 fails.
bool Inside(const Rect& r, int w, int h) {
    return r.x >= -1.f && r.y >= -1.f && r.xMax() <= static_cast<float>(w) + 1.f &&
           r.yMax() <= static_cast<float>(h) + 1.f;
}

// Rectangles must share more than one pixel on both axes. With a spanning 0 to 100, b starting at
// 99 only touches it, while b starting at 98 overlaps.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() - 1.f && b.x < a.xMax() - 1.f && a.y < b.yMax() - 1.f && b.y < a.yMax() - 1.f;
}

// Every panel of a visit, shown on its own: its buttons and labels lie on the
// screen, each button is big enough for a thumb and no two buttons cover each other.
TEST_P(GamePlayPanels, EveryPanelFitsTheScreenWithThumbSizedButtons) {
    const Window& win = GetParam();
    GamePlayRun run;
    ASSERT_TRUE(run.UntilInLevel());
    Screen::SetSize(win.width, win.height);
    UIContext::Instance().SetScreenSize(win.width, win.height);
    UIObj& ui = run.main()->CanvasObj;
    // The HUD is already showing, so it is hidden until its own turn, last in the list.
    ui.GamePlayScreen->SetActive(false);
    if (ui.DoubleReward) ui.DoubleReward->SetActive(true);  // the fullest look of the complete panel

    GameObject* panels[] = {ui.PauseScreen.get(),       ui.LevelCompleteScreen.get(), ui.LevelFailScreen.get(),
                            ui.ReSpawnByVideoScreen.get(), ui.HealthVideo.get(),       ui.WatchVideoScreen.get(),
                            ui.RateUsScreen.get(),      ui.StuntModeComplete.get(),   ui.AllLevelComplete.get(),
                            ui.GamePlayScreen.get()};
    // Thumb-sized: about 7 mm on a phone, which is some 40 px of a 720 px-high screen.
    const float minSide = 40.f * static_cast<float>(win.height) / 720.f;
    for (GameObject* panel : panels) {
        ASSERT_NE(panel, nullptr);
        panel->SetActive(true);
        // The new size and the newly shown panel take effect in the next frame's layout;
        // rectangles read earlier could be stale.
        run.Frames(1);
        SCOPED_TRACE(panel->name());
        std::vector<std::pair<std::string, Rect>> buttons;
        for (Button* b : panel->GetComponentsInChildren<Button>()) {
            if (!b->gameObject()->activeInHierarchy()) continue;
            const Rect r = b->GetComponent<RectTransform>()->screenRect();
            EXPECT_TRUE(Inside(r, win.width, win.height)) << b->gameObject()->name();
            // The shorter side counts, and the limit grows with window height: 40 px at 720, 60 px
            // at 1080.
            EXPECT_GE(std::min(r.width, r.height), minSide) << b->gameObject()->name();
            // Only earlier buttons are compared, and this one is added afterwards, so each pair is
            // tested once and no button meets itself.
            for (const auto& [name, other] : buttons)
                EXPECT_FALSE(Overlap(r, other)) << b->gameObject()->name() << " covers " << name;
            buttons.emplace_back(b->gameObject()->name(), r);
        }
        for (Text* t : panel->GetComponentsInChildren<Text>()) {
            if (!t->gameObject()->activeInHierarchy()) continue;
            EXPECT_TRUE(Inside(t->rectTransform()->screenRect(), win.width, win.height)) << t->gameObject()->name();
        }
        panel->SetActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, GamePlayPanels,
                         ::testing::Values(Window{"Desktop720p", 1280, 720}, Window{"PhoneWide", 2340, 1080},
                                           Window{"Tablet4by3", 1024, 768}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
