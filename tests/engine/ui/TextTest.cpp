#include "engine/ui/Text.h"

#include "engine/ui/UITestSupport.h"

namespace {

Rect MeshBounds(const UIMesh& mesh) {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (auto& v : mesh.vertices) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

class UIText : public UITest {
protected:
    UIText() {
        canvas = UI::CreateCanvas("Canvas");
        label = UI::CreateText("Label", canvas->transform(), "Hg", 40);
        label->rectTransform()->Place({0.5f, 0.5f}, {}, {600.f, 300.f});
    }
    UIMesh Mesh() {
        UIMesh mesh;
        label->PopulateMesh(mesh, {label->rectTransform()->rect(), 1.f});
        return mesh;
    }
    Canvas* canvas = nullptr;
    Text* label = nullptr;
};

}  // namespace

// Each of the nine alignments puts the text against the matching edges.
TEST_F(UIText, AlignmentPlacesTextInTheRectangle) {
    const Rect r = label->rectTransform()->rect();
    const float tol = 40.f * 0.35f;
    for (int a = 0; a < 9; ++a) {
        SCOPED_TRACE(a);
        label->alignment = static_cast<TextAnchor>(a);
        Rect b = MeshBounds(Mesh());
        ASSERT_GT(b.width, 0.f);
        int column = a % 3, row = a / 3;
        const float x = column == 0 ? b.x : column == 1 ? b.center().x : b.xMax();
        const float wantX = column == 0 ? r.x : column == 1 ? r.center().x : r.xMax();
        const float y = row == 0 ? b.yMax() : row == 1 ? b.center().y : b.y;
        const float wantY = row == 0 ? r.yMax() : row == 1 ? r.center().y : r.y;
        EXPECT_NEAR(x, wantX, tol);
        EXPECT_NEAR(y, wantY, tol);
        EXPECT_GE(b.x, r.x - 1.f);
        EXPECT_LE(b.xMax(), r.xMax() + 1.f);
    }
}

// Words wrap at spaces to the width, a word longer than a line is split, lines
// that do not fit are dropped (never the first), and best fit picks the largest
// size that fits.
TEST_F(UIText, WrappingTruncationAndBestFit) {
    label->text = "one two three four five six";
    label->rectTransform()->SetSizeDelta({200.f, 300.f});
    Mesh();
    EXPECT_GE(label->lineCount(), 3);
    Rect b = MeshBounds(Mesh());
    EXPECT_LE(b.width, 200.f + 1.f);

    Font* font = UIContext::Instance().GetFont(FontStyle::Normal);
    ASSERT_NE(font, nullptr);
    bool broke = false;
    auto lines = Text::BreakLines(*font, DecodeUtf8("supercalifragilistic"), 40.f, 150.f, &broke);
    EXPECT_TRUE(broke);
    EXPECT_GE(lines.size(), 2u);
    for (auto& l : lines) EXPECT_LE(l.width, 150.f + 1e-3f);
    lines = Text::BreakLines(*font, DecodeUtf8("a\nb\r\n\nc"), 40.f, 0.f);
    EXPECT_EQ(lines.size(), 4u);

    label->text = "1\n2\n3";
    label->rectTransform()->SetSizeDelta({200.f, 50.f});
    Mesh();
    EXPECT_EQ(label->lineCount(), 1);
    label->verticalOverflow = VerticalWrapMode::Overflow;
    Mesh();
    EXPECT_EQ(label->lineCount(), 3);

    label->text = "CONGRATULATIONS";
    label->horizontalOverflow = HorizontalWrapMode::Overflow;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 10;
    label->resizeTextMaxSize = 120;
    label->rectTransform()->SetSizeDelta({300.f, 200.f});
    Mesh();
    int fitted = label->resolvedFontSize();
    EXPECT_LT(fitted, 120);
    EXPECT_GT(fitted, 10);
    EXPECT_LE(Text::BreakLines(*font, DecodeUtf8(label->text), static_cast<float>(fitted), 0.f)[0].width, 300.f);
    EXPECT_GT(Text::BreakLines(*font, DecodeUtf8(label->text), static_cast<float>(fitted + 1), 0.f)[0].width, 300.f);
}

// UTF-8 decodes to code points; malformed input becomes replacement characters,
// never a crash, and every visible character gets a quad (unknown ones as '?').
TEST_F(UIText, Utf8DecodingAndFallbackGlyphs) {
    struct Case {
        std::string bytes;
        std::vector<uint32_t> cps;
    };
    const Case cases[] = {
        {"A\xC3\xBC\xE2\x82\xAC", {'A', 0xFC, 0x20AC}},
        {"\xF0\x9F\x9A\x97", {0x1F697}},
        {"\xC3", {0xFFFD}},                     // truncated sequence
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},         // overlong slash
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
        {"a\xFFz", {'a', 0xFFFD, 'z'}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.cps);

    label->text = "Zoë \xE2\x82\xAC 5 \xF0\x9F\x9A\x97 \xFF";  // euro sign, a car emoji, a bad byte
    label->horizontalOverflow = HorizontalWrapMode::Overflow;
    UIMesh mesh = Mesh();
    EXPECT_EQ(mesh.vertices.size(), 7u * 4u);  // Z o ë € 5 ? ?
    EXPECT_NE(mesh.texture, 0u);
}

// Without its font file a label draws nothing and the log says so once.
TEST_F(UIText, MissingFontDrawsNothingAndLogsOnce) {
    UIContext::Instance().SetFontDirectory("/nonexistent-font-dir");
    UIMesh a = Mesh();
    UIMesh b = Mesh();
    EXPECT_TRUE(a.vertices.empty());
    EXPECT_TRUE(b.vertices.empty());
    EXPECT_EQ(world.log().Count("UI font missing: /nonexistent-font-dir/DejaVuSans.ttf (text will not be drawn)"), 1);
    UIContext::Instance().SetFontDirectory("/usr/share/fonts/truetype/dejavu");
    EXPECT_FALSE(Mesh().vertices.empty());
}

// Labels appear on screen in their colour, over what is behind them, with the
// glyph atlas handed to the renderer with the frame that needs it.
TEST_F(UIText, LabelsReachThePixels) {
    label->text = "88";
    label->fontSize = 120;
    label->color = Color::Hex(0xffd200);
    label->fontStyle = FontStyle::Bold;
    label->alignment = TextAnchor::MiddleCenter;
    UIDrawData data = Draw(1920, 1080);
    bool atlasSent = false;
    for (const UITexture* t : data.textures) atlasSent |= t->key == data.commands.back().texture;
    EXPECT_TRUE(atlasSent);
    Pixels px = Rasterise(data, 1920, 1080);
    int lit = 0;
    for (int y = 440; y < 640; ++y)
        for (int x = 760; x < 1160; ++x) lit += Near(px.At(x, y), Color::Hex(0xffd200), 0.05f);
    EXPECT_GT(lit, 2000);
    EXPECT_TRUE(Near(px.At(100, 100), Color::black()));
}
