/*
 * Mirrors the test network's state onto UI objects once per frame. CreateIfNeeded builds the
 * canvas a single time, with the card and both strips hidden, and LateUpdate then takes a fresh
 * snapshot of the full-screen ad and the visible strips and shows, hides or relabels the parts to
 * match. No ad state is kept here: a press on the close button goes to the network, and the card
 * disappears when a later snapshot holds no ad. The network is looked up anew for every use, so
 * missing services or another network simply leave everything hidden.
 */
#include "services/TestAdOverlay.h"

#include <cmath>

#include "engine/ui/UI.h"
#include "services/GameServices.h"
#include "services/TestAdNetwork.h"

namespace {

// Fractions of the parent's size, x from the left and y from the bottom, so TopRight is {1, 1} and
// BottomCenter is {0.5, 0}. The return after the switch gives a value outside the enum the same
// place as TopCenter.
Vector2 Anchor(AdViewPosition p) {
    switch (p) {
        case AdViewPosition::TopLeft: return {0.f, 1.f};
        case AdViewPosition::TopCenter: return {0.5f, 1.f};
        case AdViewPosition::TopRight: return {1.f, 1.f};
        case AdViewPosition::Centered: return {0.5f, 0.5f};
        case AdViewPosition::CenterLeft: return {0.f, 0.5f};
        case AdViewPosition::CenterRight: return {1.f, 0.5f};
        case AdViewPosition::BottomLeft: return {0.f, 0.f};
        case AdViewPosition::BottomCenter: return {0.5f, 0.f};
        case AdViewPosition::BottomRight: return {1.f, 0.f};
    }
    return {0.5f, 1.f};
}

// ShowStrip later replaces the anchors, pivot and position but sets no size, so the size given
// here is the one the strip keeps.
Image* MakeStrip(const char* name, Transform* parent, Vector2 size) {
    Image* strip = UI::CreateImage(name, parent, Color::Hex(0xf4d35e));
    strip->rectTransform()->Place({0.5f, 1.f}, {}, size);
    Text* label = UI::CreateText("Label", strip->transform(), "", 34, Color::Hex(0x1d2b3a));
    label->rectTransform()->Stretch(8.f);
    strip->gameObject()->SetActive(false);
    return strip;
}

void ShowStrip(Image* strip, const TestAdStrip* shown) {
    if (!strip) return;
    strip->gameObject()->SetActive(shown != nullptr);
    if (!shown) return;
    Vector2 a = Anchor(shown->position);
    RectTransform* rt = strip->rectTransform();
    rt->SetAnchors(a, a);
    // With the pivot equal to the anchor, a zero offset puts the strip's own corner or edge on the
    // matching one of the canvas. For BottomRight {1, 0} the two lower right corners meet and the
    // strip extends inward.
    rt->SetPivot(a);
    rt->SetAnchoredPosition({0.f, 0.f});
    if (Text* label = strip->GetComponentInChildren<Text>()) label->text = shown->adUnitId.empty() ? shown->label : shown->label + " (" + shown->adUnitId + ")";
}

}  // namespace

TestAdNetwork* TestAdOverlay::Network() {
    GameServices* s = GameServices::Instance();
    // The cast gives nullptr for another network, so callers need only one null check for both
    // cases.
    return s ? dynamic_cast<TestAdNetwork*>(&s->ads()) : nullptr;
}

TestAdOverlay* TestAdOverlay::CreateIfNeeded() {
    if (!Network()) return nullptr;
    if (auto* existing = Object::FindObjectOfType<TestAdOverlay>(true)) return existing;

    Canvas* canvas = UI::CreateCanvas("TestAdOverlay", kSortingOrder);
    auto* overlay = canvas->gameObject()->AddComponent<TestAdOverlay>();
    Transform* root = canvas->transform();

    Image* cover = UI::CreateImage("Card", root, Color{0.04f, 0.05f, 0.08f, 0.96f});
    cover->rectTransform()->Stretch();
    overlay->card = cover->gameObject();
    Text* tag = UI::CreateText("Tag", cover->transform(), "TEST ADVERTISEMENT", 40, Color::Hex(0xf4d35e));
    tag->rectTransform()->Place({0.5f, 0.5f}, {0.f, 260.f}, {1400.f, 80.f});
    overlay->title = UI::CreateText("Title", cover->transform(), "", 96);
    overlay->title->rectTransform()->Place({0.5f, 0.5f}, {0.f, 120.f}, {1600.f, 140.f});
    overlay->countdown = UI::CreateText("Countdown", cover->transform(), "", 48, Color{0.8f, 0.85f, 0.9f, 1.f});
    overlay->countdown->rectTransform()->Place({0.5f, 0.5f}, {0.f, -20.f}, {1400.f, 80.f});
    Button* close = UI::CreateButton("Close", cover->transform(), "CLOSE", Color::Hex(0x2fbf71));
    close->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.f, -220.f}, {460.f, 130.f});
    // The handler captures nothing and finds the network at press time, so it cannot hold a
    // pointer to one that has since gone.
    close->onClick.AddListener([] {
        if (TestAdNetwork* net = Network()) net->CloseFullScreenAd();
    });
    overlay->closeButton = close;
    overlay->card->SetActive(false);

    overlay->bannerStrip = MakeStrip("BannerStrip", root, {1280.f, 110.f});
    overlay->rectStrip = MakeStrip("RectangleStrip", root, {600.f, 500.f});
    Object::DontDestroyOnLoad(canvas->gameObject());
    return overlay;
}

void TestAdOverlay::LateUpdate() {
    TestAdNetwork* net = Network();
    auto ad = net ? net->FullScreenAd() : std::nullopt;
    if (card) card->SetActive(ad.has_value());
    if (ad) {
        // The network's clock is the engine's real time, advanced at the end of a frame.
        const double now = Time::realtimeAsDouble();
        if (title) title->text = ad->label;
        std::string line;
        if (ad->format == AdFormat::Rewarded) {
            // Rounding up keeps a started second on screen: with rewardAt 15 and now 12.2, 2.8 s
            // remain and the line says 3. The network's clock moves only at the end of the frame,
            // so the time can be past while rewardEarned is still false; the clamp then shows 0
            // instead of a negative number.
            double left = ad->rewardAt - now;
            line = ad->rewardEarned ? "Reward earned" : "Reward in " + std::to_string(static_cast<int>(std::ceil(std::max(left, 0.0)))) + " s";
        } else {
            double left = ad->closableAt - now;
            line = left > 0 ? "Close in " + std::to_string(static_cast<int>(std::ceil(left))) + " s" : "";
        }
        if (countdown) countdown->text = line;
        if (closeButton) closeButton->SetInteractable(now >= ad->closableAt);
    }
    const TestAdStrip* banner = nullptr;
    const TestAdStrip* rect = nullptr;
    std::vector<TestAdStrip> strips = net ? net->VisibleStrips() : std::vector<TestAdStrip>{};
    // The pointers refer to elements of strips, which must therefore stay alive and unchanged
    // until both ShowStrip calls are done. If two strips share a format, the later one is drawn.
    for (const TestAdStrip& s : strips) (s.format == AdFormat::Banner ? banner : rect) = &s;
    ShowStrip(bannerStrip.get(), banner);
    ShowStrip(rectStrip.get(), rect);
}
