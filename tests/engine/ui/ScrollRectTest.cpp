#include "engine/ui/ScrollRect.h"

#include "engine/ui/UITestSupport.h"

namespace {

// A horizontal strip of ten 282-unit cards in a 1200-unit view, centred in a
// 1920×1080 window: 1620 units of content are hidden.
class UIScrollRect : public UITest {
protected:
    UIScrollRect() {
        canvas = UI::CreateCanvas("Canvas");
        scroll = UI::CreateScrollView("Strip", canvas->transform(), true, false, Color{0.f, 0.f, 0.f, 0.3f});
        scroll->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {}, {1200.f, 400.f});
        content = scroll->content.get();
        content->SetSizeDelta({2820.f, 0.f});
        for (int i = 0; i < 10; ++i) {
            Button* card = UI::CreateButton("Card" + std::to_string(i), content->transform(), "", Color::white());
            card->GetComponent<RectTransform>()->Place({0.f, 0.5f}, {282.f * i + 16.f, 0.f}, {250.f, 300.f});
            card->onClick.AddListener([this, i] { clicked.push_back(i); });
            cards.push_back(card);
        }
        Frame();
    }
    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Button*> cards;
    std::vector<int> clicked;
};

}  // namespace

// The normalised position maps 0..1 onto the hidden length and moves the content.
TEST_F(UIScrollRect, NormalizedPositionReadsAndMovesTheContent) {
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.f, 1e-4f);
    struct Case {
        float position, contentX;
    };
    for (Case c : {Case{1.f, -1620.f}, Case{0.5f, -810.f}, Case{0.25f, -405.f}, Case{0.f, 0.f}}) {
        SCOPED_TRACE(c.position);
        scroll->SetHorizontalNormalizedPosition(c.position);
        EXPECT_NEAR(content->anchoredPosition().x, c.contentX, 1e-2f);
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.position, 1e-4f);
    }
    // Where the list is scrolled is where the cards are drawn and hit.
    scroll->SetHorizontalNormalizedPosition(1.f);
    Frame();
    Tap({960.f + 600.f - 30.f, 540.f});
    EXPECT_EQ(clicked, std::vector<int>{9});
    // Moving the content's Transform is the same as scrolling.
    content->transform()->SetLocalPosition({-600.f - 282.f * 2, 0.f, 0.f});
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 282.f * 2 / 1620.f, 1e-4f);
}

// Dragging moves the content with the finger and cancels the card press under it;
// released, it coasts, slows down and ends inside the content's ends.
TEST_F(UIScrollRect, DragScrollsWithInertiaAndCancelsTheCardPress) {
    Vector2 from = CenterOf(cards[1]);
    events.FeedPointer(0, from, true);
    Frame();
    EXPECT_TRUE(cards[1]->isPressed());
    for (int i = 1; i <= 5; ++i) {
        events.FeedPointer(0, from - Vector2{60.f * i, 0.f}, true);
        Frame();
    }
    EXPECT_NEAR(content->anchoredPosition().x, -300.f, 1e-2f);
    EXPECT_FALSE(cards[1]->isPressed());
    events.FeedPointer(0, from - Vector2{300.f, 0.f}, false);
    Frame();
    EXPECT_TRUE(clicked.empty());
    float atRelease = content->anchoredPosition().x;
    EXPECT_LT(scroll->velocity().x, -100.f);
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_LT(content->anchoredPosition().x, atRelease - 50.f);
    EXPECT_EQ(scroll->velocity(), Vector2{});
    EXPECT_GE(scroll->horizontalNormalizedPosition(), 0.f);
    EXPECT_LE(scroll->horizontalNormalizedPosition(), 1.f + 1e-4f);

    // A plain tap still clicks a card in view.
    int visible = -1;
    for (int i = 0; i < 10 && visible < 0; ++i)
        if (std::fabs(CenterOf(cards[i]).x - 960.f) < 400.f) visible = i;
    ASSERT_GE(visible, 2);
    Tap(CenterOf(cards[visible]));
    EXPECT_EQ(clicked, std::vector<int>{visible});
}

// Pulled past the start, elastic content springs back; clamped content never leaves.
TEST_F(UIScrollRect, EdgesSpringBackOrClamp) {
    scroll->inertia = false;
    Drag({800.f, 540.f}, {1100.f, 540.f});
    EXPECT_GT(content->anchoredPosition().x, 0.f);
    EXPECT_LT(content->anchoredPosition().x, 300.f);  // rubber band: follows less than the finger
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_NEAR(content->anchoredPosition().x, 0.f, 1.f);

    scroll->movementType = MovementType::Clamped;
    events.FeedPointer(0, {800.f, 540.f}, true);
    Frame();
    events.FeedPointer(0, {1100.f, 540.f}, true);
    Frame();
    EXPECT_NEAR(content->anchoredPosition().x, 0.f, 1e-3f);
    events.FeedPointer(0, {1100.f, 540.f}, false);
    Frame();
}

// Content smaller than the view cannot scroll; a vertical list reads 1 at its top
// and the mouse wheel moves it.
TEST_F(UIScrollRect, ShortContentAndVerticalLists) {
    content->SetSizeDelta({800.f, 0.f});
    scroll->SetHorizontalNormalizedPosition(1.f);
    EXPECT_NEAR(content->anchoredPosition().x, 0.f, 1e-3f);
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.f);

    ScrollRect* list = UI::CreateScrollView("List", canvas->transform(), false, true);
    list->GetComponent<RectTransform>()->Place({0.f, 0.f}, {}, {400.f, 400.f});
    list->content.get()->SetSizeDelta({0.f, 1000.f});
    Frame();
    EXPECT_NEAR(list->verticalNormalizedPosition(), 1.f, 1e-4f);
    events.FeedScroll({200.f, 1080.f - 200.f}, {0.f, -3.f});
    Frame();
    EXPECT_NEAR(list->content.get()->anchoredPosition().y, 120.f, 1e-3f);
    EXPECT_NEAR(list->verticalNormalizedPosition(), 1.f - 120.f / 600.f, 1e-4f);
}
