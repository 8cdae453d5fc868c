#include "engine/ui/EventSystem.h"

#include "engine/ui/UITestSupport.h"

namespace {

struct HitCase {
    int width, height;
};

class UIEventSystemWindows : public UITest, public ::testing::WithParamInterface<HitCase> {};

}  // namespace

// The same tap lands on the same button whatever the window, because hit testing
// reads the layout the window gets; a point just outside misses.
TEST_P(UIEventSystemWindows, TapsHitAnchoredButtonsInEveryWindow) {
    const HitCase hc = GetParam();
    SetScreen(hc.width, hc.height);
    Canvas* canvas = UI::CreateCanvas("Canvas");
    Button* pause = UI::CreateButton("Pause", canvas->transform(), "II", Color::gray());
    pause->GetComponent<RectTransform>()->Place({1.f, 1.f}, {-30.f, -30.f}, {150.f, 150.f});
    int clicks = 0;
    pause->onClick.AddListener([&] { ++clicks; });
    Frame();

    const float s = canvas->scaleFactor();
    const Vector2 centre{hc.width - (30.f + 75.f) * s, (30.f + 75.f) * s};
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    Tap(centre + Vector2{0.f, 75.f * s + 3.f});  // just below the button
    Tap(centre - Vector2{75.f * s + 3.f, 0.f});  // just left of it
    EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(UIWindows, UIEventSystemWindows,
                         ::testing::Values(HitCase{1920, 1080}, HitCase{1280, 720}, HitCase{2340, 1080}));

using UIEventSystem = UITest;

// Front to back: later siblings cover earlier ones, higher canvases cover lower
// ones, and graphics that do not block (raycastTarget off, a non-blocking group,
// outside a mask) let the pointer through.
TEST_F(UIEventSystem, RaycastsFindTheFrontmostBlockingGraphic) {
    Canvas* low = UI::CreateCanvas("Low", 0);
    Canvas* high = UI::CreateCanvas("High", 5);
    Image* back = UI::CreateImage("Back", low->transform(), Color::white());
    back->rectTransform()->Stretch();
    Image* under = UI::CreateImage("Under", high->transform(), Color::white());
    under->rectTransform()->Place({0.5f, 0.5f}, {}, {400.f, 400.f});
    Image* over = UI::CreateImage("Over", high->transform(), Color::white());
    over->rectTransform()->Place({0.5f, 0.5f}, {}, {200.f, 200.f});
    // A canvas made later but sorted lower stays behind.
    UI::CreateCanvas("Lower", -1);
    Frame();

    const Vector2 centre{960.f, 540.f};
    auto top = [&](Vector2 p) {
        auto hits = events.RaycastAll(p);
        return hits.empty() ? std::string("none") : hits.front().gameObject->name();
    };
    EXPECT_EQ(top(centre), "Over");
    EXPECT_EQ(events.RaycastAll(centre).size(), 3u);
    EXPECT_EQ(top(centre + Vector2{150.f, 0.f}), "Under");
    EXPECT_EQ(top({10.f, 10.f}), "Back");

    over->raycastTarget = false;
    EXPECT_EQ(top(centre), "Under");
    CanvasGroup* group = under->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Frame();
    EXPECT_EQ(top(centre), "Back");

    // Children outside a masked parent are clipped for the pointer too.
    RectTransform* view = UI::CreateElement("View", high->transform());
    view->Place({0.f, 0.f}, {0.f, 0.f}, {300.f, 300.f});
    view->gameObject()->AddComponent<RectMask2D>();
    Image* item = UI::CreateImage("Item", view->transform(), Color::white());
    item->rectTransform()->Place({0.f, 0.f}, {200.f, 100.f}, {300.f, 100.f});
    Frame();
    EXPECT_EQ(top({250.f, 1080.f - 150.f}), "Item");
    EXPECT_EQ(top({400.f, 1080.f - 150.f}), "Back");
    EXPECT_FALSE(events.IsPointerOverGameObject(5));
}

// One finger holds the gas pedal while another taps and steers: every pointer
// keeps its own press, and a pedal stays held until its own finger lifts.
TEST_F(UIEventSystem, MultiTouchPointersAreIndependent) {
    Canvas* hud = UI::CreateCanvas("HUD");
    Button* gas = UI::CreateButton("Gas", hud->transform(), "", Color::green());
    gas->GetComponent<RectTransform>()->Place({1.f, 0.f}, {-100.f, 100.f}, {200.f, 300.f});
    Button* brake = UI::CreateButton("Brake", hud->transform(), "", Color::red());
    brake->GetComponent<RectTransform>()->Place({0.f, 0.f}, {100.f, 100.f}, {200.f, 300.f});
    int brakeClicks = 0;
    brake->onClick.AddListener([&] { ++brakeClicks; });
    Frame();
    const Vector2 gasAt = CenterOf(gas), brakeAt = CenterOf(brake);

    events.FeedPointer(0, gasAt, true);
    Frame();
    EXPECT_TRUE(gas->isPressed());
    EXPECT_EQ(gas->currentSelectionState(), SelectionState::Pressed);
    // Frames without news keep the hold.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(gas->isPressed());

    Tap(brakeAt, 1);
    EXPECT_EQ(brakeClicks, 1);
    EXPECT_TRUE(gas->isPressed());
    EXPECT_FALSE(brake->isPressed());

    // Sliding off the pedal keeps it held (it shows unpressed) until that finger lifts.
    events.FeedPointer(0, gasAt + Vector2{-400.f, 0.f}, true);
    Frame();
    EXPECT_TRUE(gas->isPressed());
    EXPECT_NE(gas->currentSelectionState(), SelectionState::Pressed);
    events.FeedPointer(1, brakeAt, true);
    Frame();
    events.FeedPointer(0, gasAt, false);
    Frame();
    EXPECT_FALSE(gas->isPressed());
    EXPECT_TRUE(brake->isPressed());

    // A cancelled touch releases without clicking; hiding a held pedal releases it too.
    events.FeedPointerLost(1);
    Frame();
    EXPECT_FALSE(brake->isPressed());
    EXPECT_EQ(brakeClicks, 1);
    events.FeedPointer(2, gasAt, true);
    Frame();
    gas->gameObject()->SetActive(false);
    EXPECT_FALSE(gas->isPressed());
    gas->gameObject()->SetActive(true);
    Frame();
    EXPECT_FALSE(gas->isPressed());
}

// Down, up, click, begin-drag, drag and end-drag arrive in order with pointer
// data; a quick tap fed between two frames is not lost.
TEST_F(UIEventSystem, EventTriggerReceivesPointerAndDragEventsInOrder) {
    Canvas* canvas = UI::CreateCanvas("Canvas");
    Image* surface = UI::CreateImage("DragSurface", canvas->transform(), Color::clear());
    surface->rectTransform()->Stretch();
    EventTrigger* trigger = surface->gameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> log;
    Vector2 dragTotal;
    auto note = [&](const char* what) { return [&log, what](const PointerEventData&) { log.push_back(what); }; };
    trigger->AddListener(EventTriggerType::PointerDown, note("down"));
    trigger->AddListener(EventTriggerType::PointerUp, note("up"));
    trigger->AddListener(EventTriggerType::PointerClick, note("click"));
    trigger->AddListener(EventTriggerType::BeginDrag, note("begin"));
    trigger->AddListener(EventTriggerType::Drag, [&](const PointerEventData& e) {
        log.push_back("drag");
        dragTotal += e.delta;
        EXPECT_EQ(e.pointerId, 3);
        EXPECT_TRUE(e.dragging);
    });
    trigger->AddListener(EventTriggerType::EndDrag, note("end"));
    Frame();

    events.FeedPointer(3, {500.f, 500.f}, true);
    events.FeedPointer(3, {500.f, 500.f}, false);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));

    log.clear();
    Drag({500.f, 500.f}, {700.f, 450.f}, 4, 3);
    EXPECT_EQ(log.front(), "down");
    EXPECT_EQ(log[1], "begin");
    EXPECT_EQ(std::count(log.begin(), log.end(), "drag"), 4);
    EXPECT_EQ(log.back(), "end");
    EXPECT_EQ(std::count(log.begin(), log.end(), "click"), 0);
    EXPECT_NEAR(dragTotal.x, 200.f, 1e-3f);
    EXPECT_NEAR(dragTotal.y, -50.f, 1e-3f);
}

// A trigger with only drag entries leaves taps to the button behind it; a trigger
// that is a parent still gets drags started on its children.
TEST_F(UIEventSystem, TriggerKindsWithoutEntriesPassThrough) {
    Canvas* canvas = UI::CreateCanvas("Canvas");
    Image* panel = UI::CreateImage("Panel", canvas->transform(), Color::gray());
    panel->rectTransform()->Stretch();
    Button* panelButton = panel->gameObject()->AddComponent<Button>();
    int panelClicks = 0;
    panelButton->onClick.AddListener([&] { ++panelClicks; });
    Image* surface = UI::CreateImage("Surface", panel->transform(), Color::clear());
    surface->rectTransform()->Stretch();
    EventTrigger* trigger = surface->gameObject()->AddComponent<EventTrigger>();
    bool dragging = false;
    trigger->AddListener(EventTriggerType::Drag, [&](const PointerEventData&) { dragging = true; });
    trigger->AddListener(EventTriggerType::EndDrag, [&](const PointerEventData&) { dragging = false; });
    Frame();

    Tap({300.f, 300.f});
    EXPECT_EQ(panelClicks, 1);
    events.FeedPointer(0, {300.f, 300.f}, true);
    Frame();
    events.FeedPointer(0, {400.f, 300.f}, true);
    Frame();
    EXPECT_TRUE(dragging);
    events.FeedPointer(0, {400.f, 300.f}, false);
    Frame();
    EXPECT_FALSE(dragging);
    // The drag went to the surface, so the panel's press was cancelled: no click.
    EXPECT_EQ(panelClicks, 1);
}
