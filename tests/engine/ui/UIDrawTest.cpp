#include "engine/ui/UIDraw.h"

#include "engine/ui/UITestSupport.h"

namespace {

class UIDraw : public UITest {
protected:
    UIDraw() { canvas = UI::CreateCanvas("Canvas"); }
    Image* Box(const char* name, Color c, Vector2 pos, Vector2 size, Transform* parent = nullptr,
               const Sprite& sprite = {}) {
        Image* img = UI::CreateImage(name, parent ? parent : canvas->transform(), c, sprite);
        img->rectTransform()->Place({0.f, 1.f}, {pos.x, -pos.y}, size);  // top-left corner at `pos`
        return img;
    }
    Canvas* canvas = nullptr;
};

}  // namespace

// Vertices are window pixels from the top-left corner, in the colour given.
TEST_F(UIDraw, VerticesAreWindowPixelsFromTheTopLeft) {
    Box("A", Color{1.f, 0.5f, 0.f, 0.5f}, {100.f, 200.f}, {300.f, 150.f});
    UIDrawData data = Draw(1280, 720);
    ASSERT_EQ(data.vertices.size(), 4u);
    ASSERT_EQ(data.commands.size(), 1u);
    const float s = 2.f / 3.f;
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (auto& v : data.vertices) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
        EXPECT_EQ(v.r, 255);
        EXPECT_EQ(v.g, 128);
        EXPECT_EQ(v.a, 128);
    }
    EXPECT_NEAR(x0, 100.f * s, 1e-3f);
    EXPECT_NEAR(y0, 200.f * s, 1e-3f);
    EXPECT_NEAR(x1, 400.f * s, 1e-3f);
    EXPECT_NEAR(y1, 350.f * s, 1e-3f);
    EXPECT_EQ(data.commands[0].texture, 0u);
    EXPECT_EQ(data.commands[0].indexCount, 6u);
    EXPECT_EQ(data.commands[0].clip, (Rect{0.f, 0.f, 1280.f, 720.f}));
}

// Sibling order is draw order, canvases sort by their order, and later ones cover
// earlier ones on screen.
TEST_F(UIDraw, SiblingAndCanvasOrderDecideWhatCovers) {
    Image* red = Box("Red", Color::red(), {100.f, 100.f}, {200.f, 200.f});
    Image* blue = Box("Blue", Color::blue(), {150.f, 150.f}, {200.f, 200.f});
    Pixels px = Rasterise(Draw(1920, 1080), 1920, 1080);
    EXPECT_TRUE(Near(px.At(175, 175), Color::blue()));
    blue->transform()->SetAsFirstSibling();
    px = Rasterise(Draw(1920, 1080), 1920, 1080);
    EXPECT_TRUE(Near(px.At(175, 175), Color::red()));

    Canvas* popup = UI::CreateCanvas("Popup", 10);
    Box("Green", Color::green(), {170.f, 170.f}, {20.f, 20.f}, popup->transform());
    UI::CreateCanvas("Behind", -5);  // made later, sorted lower
    Box("White", Color::white(), {0.f, 0.f}, {1920.f, 1080.f}, GameObject::Find("Behind")->transform());
    px = Rasterise(Draw(1920, 1080), 1920, 1080);
    EXPECT_TRUE(Near(px.At(180, 180), Color::green()));
    EXPECT_TRUE(Near(px.At(120, 120), Color::red()));
    EXPECT_TRUE(Near(px.At(1000, 800), Color::white()));
    (void)red;
}

// Images of one texture in a row share a command; a texture or clip change starts
// a new one; a mask clips its children and culls what is scrolled away.
TEST_F(UIDraw, CommandsBatchByTextureAndClip) {
    Box("A", Color::white(), {0.f, 0.f}, {50.f, 50.f});
    Box("B", Color::white(), {60.f, 0.f}, {50.f, 50.f});
    Box("C", Color::white(), {120.f, 0.f}, {50.f, 50.f}, nullptr, Sprites::Circle());
    Box("D", Color::white(), {180.f, 0.f}, {50.f, 50.f}, nullptr, Sprites::Circle());
    Image* view = Box("View", Color::gray(), {0.f, 500.f}, {400.f, 100.f});
    view->gameObject()->AddComponent<RectMask2D>();
    Box("Half", Color::red(), {300.f, 0.f}, {200.f, 100.f}, view->transform());
    Box("Away", Color::red(), {2000.f, 0.f}, {200.f, 100.f}, view->transform());
    UIDrawData data = Draw(1920, 1080);
    ASSERT_EQ(data.commands.size(), 4u);
    EXPECT_EQ(data.commands[0].indexCount, 12u);  // A and B
    EXPECT_EQ(data.commands[1].texture, Sprites::Circle().texture);
    EXPECT_EQ(data.commands[1].indexCount, 12u);  // C and D
    EXPECT_EQ(data.commands[2].indexCount, 6u);   // the view itself
    EXPECT_EQ(data.commands[3].clip, (Rect{0.f, 500.f, 400.f, 100.f}));
    EXPECT_EQ(data.commands[3].indexCount, 6u);  // "Away" sent nothing
    Pixels px = Rasterise(data, 1920, 1080);
    EXPECT_TRUE(Near(px.At(350, 550), Color::red()));
    EXPECT_TRUE(Near(px.At(450, 550), Color::black()));
}

// The renderer gets each texture once, then only what changed since.
TEST_F(UIDraw, TexturesAreSentOnlyWhenNewOrChanged) {
    Box("Ring", Color::white(), {0.f, 0.f}, {100.f, 100.f}, nullptr, Sprites::Ring(0.3f));
    UIFrameInfo info;
    info.screenWidth = 1920;
    info.screenHeight = 1080;
    UIDrawData data;
    CollectUIDrawData(info, data);
    const uint32_t ring = Sprites::Ring(0.3f).texture;
    auto sent = [&](uint32_t key) {
        return std::any_of(data.textures.begin(), data.textures.end(), [key](auto* t) { return t->key == key; });
    };
    EXPECT_TRUE(sent(ring));
    info.knownTextureVersion = data.textureVersion;
    CollectUIDrawData(info, data);
    EXPECT_TRUE(data.textures.empty());

    Sprite fresh = Sprites::FromPixels(2, 2, std::vector<uint8_t>(16, 255));
    CollectUIDrawData(info, data);
    ASSERT_EQ(data.textures.size(), 1u);
    EXPECT_EQ(data.textures[0]->key, fresh.texture);
    info.knownTextureVersion = data.textureVersion;
    UIContext::Instance().UpdateTexture(ring, 1, 1, {255, 0, 0, 255});
    CollectUIDrawData(info, data);
    ASSERT_EQ(data.textures.size(), 1u);
    EXPECT_EQ(data.textures[0]->key, ring);
    // A renderer that lost its context asks from 0 and gets everything again.
    info.knownTextureVersion = 0;
    CollectUIDrawData(info, data);
    EXPECT_EQ(data.textures.size(), UIContext::Instance().textureCount());
}

// A canvas group fades everything below it; at alpha 0 nothing is drawn but the
// group still catches the pointer unless told not to.
TEST_F(UIDraw, CanvasGroupAlphaFadesAndInvisibleGroupsStillBlock) {
    Image* panel = Box("Panel", Color::white(), {0.f, 0.f}, {400.f, 400.f});
    Box("Child", Color{1.f, 1.f, 1.f, 0.5f}, {10.f, 10.f}, {100.f, 100.f}, panel->transform());
    CanvasGroup* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    UIDrawData data = Draw(1920, 1080);
    ASSERT_EQ(data.vertices.size(), 8u);
    EXPECT_EQ(data.vertices[0].a, 128);
    EXPECT_EQ(data.vertices[4].a, 64);

    group->alpha = 0.f;
    data = Draw(1920, 1080);
    EXPECT_TRUE(data.vertices.empty());
    EXPECT_EQ(events.RaycastAll({50.f, 50.f}).size(), 2u);
    group->blocksRaycasts = false;
    UI::Layout(1920, 1080);
    EXPECT_TRUE(events.RaycastAll({50.f, 50.f}).empty());
}
