/*
 * Turns a label's string into textured glyph quads. PopulateMesh fetches the font from UIContext,
 * calls Build only when one of its inputs has changed, and adds the cached quads to the mesh.
 * Build settles the size with ResolveSize, splits the text with BreakLines and places the glyphs
 * in canvas units with y up. The size search and the preferred measures use the same BreakLines,
 * so they break the text where drawing does.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIContext.h"

namespace {

// Kerning counts only between pairs inside the range, so a line takes none from the line before
// it. Build moves its pen by the same sum, which keeps centred and right-aligned lines in place.
float RangeWidth(const Font& font, const std::vector<uint32_t>& cps, size_t begin, size_t end, float size) {
    float w = 0.f;
    for (size_t i = begin; i < end; ++i) {
        if (i > begin) w += font.Kerning(cps[i - 1], cps[i], size);
        w += font.Advance(cps[i], size);
    }
    return w;
}

float BlockHeight(const Font& font, float size, float lineSpacing, size_t lines) {
    if (lines == 0) return 0.f;
    // Descent is subtracted, so it has to be negative below the baseline: ascent 30, descent -8,
    // line height 40 and spacing 1 give 80 + 38 = 118 for three lines.
    return (lines - 1) * font.LineHeight(size) * lineSpacing + font.Ascent(size) - font.Descent(size);
}

}  // namespace

std::vector<Text::Line> Text::BreakLines(const Font& font, const std::vector<uint32_t>& cps, float size,
                                         float wrapWidth, bool* brokeWord) {
    std::vector<Line> lines;
    if (brokeWord) *brokeWord = false;
    auto emit = [&](size_t b, size_t e) {
        while (e > b && cps[e - 1] == ' ') --e;
        lines.push_back({b, e, RangeWidth(font, cps, b, e, size)});
    };
    size_t paraStart = 0;
    // Running p one past the end closes the last paragraph, which has no newline. Empty input
    // therefore yields one empty line.
    for (size_t p = 0; p <= cps.size(); ++p) {
        if (p < cps.size() && cps[p] != '\n') continue;
        size_t end = p;
        if (end > paraStart && cps[end - 1] == '\r') --end;
        size_t lineStart = paraStart;
        if (wrapWidth > 0.f) {
            size_t lastSpace = SIZE_MAX;
            float width = 0.f;
            for (size_t i = lineStart; i < end;) {
                uint32_t cp = cps[i];
                float w = font.Advance(cp, size) + (i > lineStart ? font.Kerning(cps[i - 1], cp, size) : 0.f);
                // Neither a space nor the first code point of a line forces a break, so the loop
                // still advances when wrapWidth is narrower than a single glyph.
                if (cp != ' ' && i > lineStart && width + w > wrapWidth + 1e-3f) {
                    if (lastSpace != SIZE_MAX && lastSpace >= lineStart) {
                        // With 10 units per code point, no kerning and wrapWidth 45, "aa bbb"
                        // overflows at the second b (50). The line becomes "aa", and i goes back
                        // to the first b to measure the next line from zero.
                        emit(lineStart, lastSpace);
                        lineStart = lastSpace + 1;
                    } else {
                        // One word wider than the line: split it where it overflows.
                        if (brokeWord) *brokeWord = true;
                        emit(lineStart, i);
                        lineStart = i;
                    }
                    while (lineStart < end && cps[lineStart] == ' ') ++lineStart;
                    i = lineStart;
                    width = 0.f;
                    lastSpace = SIZE_MAX;
                    continue;
                }
                if (cp == ' ') lastSpace = i;
                width += w;
                ++i;
            }
        }
        emit(lineStart, end);
        paraStart = p + 1;
    }
    return lines;
}

int Text::ResolveSize(const Font& font, const std::vector<uint32_t>& cps, const Rect& r) const {
    if (!resizeTextForBestFit) return fontSize;
    // Limits in the wrong order collapse to the maximum: a minimum of 50 with a maximum of 40
    // tries only 40. Sizes below 1 are ruled out.
    int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize)), hi = std::max(resizeTextMaxSize, lo);
    auto fits = [&](int size) {
        bool broke = false;
        bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
        auto lines = BreakLines(font, cps, static_cast<float>(size), wrap ? r.width : 0.f, &broke);
        // A size that splits a word counts as too large, so best fit shrinks the text before it
        // cuts a word.
        if (broke) return false;
        for (auto& l : lines)
            if (l.width > r.width + 1e-3f) return false;
        return BlockHeight(font, static_cast<float>(size), lineSpacing, lines.size()) <= r.height + 1e-3f;
    };
    // The largest size that fits; the minimum when none does.
    int best = lo;
    // The binary search relies on larger sizes failing once a smaller one does. With limits 10 and
    // 40 it tries 25, then 33 if that fits or 17 if it does not.
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

void Text::Build(Font& font, const Rect& r, float pixelScale) {
    quads_.clear();
    std::vector<uint32_t> cps = DecodeUtf8(text);
    int sizeInt = ResolveSize(font, cps, r);
    resolvedSize_ = sizeInt;
    float size = static_cast<float>(sizeInt);
    const Font::Atlas* atlas = font.AtlasFor(size * pixelScale);
    texture_ = atlas->texture;

    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    auto lines = BreakLines(font, cps, size, wrap ? r.width : 0.f);
    float lineH = font.LineHeight(size) * lineSpacing;
    float ascent = font.Ascent(size), descent = font.Descent(size);
    size_t visible = lines.size();
    if (verticalOverflow == VerticalWrapMode::Truncate && visible > 1) {
        float room = r.height - (ascent - descent);
        // The first line's extent is already taken out of room. Height 100, ascent minus descent
        // 38 and line step 40 leave 62, so 1 + floor(1.55) = 2 lines show.
        size_t fit = room < 0.f ? 1 : 1 + static_cast<size_t>(std::floor((room + 1e-3f) / std::max(lineH, 1e-3f)));
        visible = std::min(visible, std::max<size_t>(fit, 1));
    }
    cachedLines_ = visible;
    float blockH = BlockHeight(font, size, lineSpacing, visible);
    // This depends on TextAnchor listing three columns per row: MiddleRight is 5, which gives
    // column 2 and row 1.
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + blockH * 0.5f : r.y + blockH;

    // Glyph boxes are in atlas pixels and k brings them to canvas units: size 36 with a 72-pixel
    // atlas gives 0.5.
    float k = size / atlas->pixelSize;
    for (size_t li = 0; li < visible; ++li) {
        const Line& line = lines[li];
        float baseline = top - ascent - li * lineH;
        float pen = column == 0 ? r.x : column == 1 ? r.x + (r.width - line.width) * 0.5f : r.xMax() - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            uint32_t cp = cps[i];
            if (i > line.begin) pen += font.Kerning(cps[i - 1], cp, size);
            if (const Font::Glyph* g = atlas->Find(cp); g && g->x1 > g->x0) {
                // Glyph y runs down from the baseline while the rectangle's y runs up, so y1 gives
                // the quad's bottom edge.
                Rect quad{pen + g->x0 * k, baseline - g->y1 * k, (g->x1 - g->x0) * k, (g->y1 - g->y0) * k};
                quads_.push_back({quad, {g->u0, g->v0, g->u1 - g->u0, g->v1 - g->v0}});
            }
            pen += font.Advance(cp, size);
        }
    }
}

void Text::PopulateMesh(UIMesh& mesh, const UIMeshContext& ctx) {
    Font* font = UIContext::Instance().GetFont(fontStyle);
    if (!font || text.empty()) return;
    // Window size changes move the atlas choice; fold the pixel scale into the key coarsely.
    float scaleBucket = std::round(ctx.pixelScale * 64.f) / 64.f;
    // Compared field by field first, so an unchanged label costs no string copy per frame.
    const int atlasKey = static_cast<int>(scaleBucket * 1024.f);
    const Rect& r = ctx.rect;
    // The key must hold each setting that Build reads, or a changed label keeps its old quads.
    // Colour and shadow are left out because they are applied below on every call.
    bool same = cached_ && key_.text == text && key_.fontSize == fontSize && key_.style == fontStyle &&
                key_.x == r.x && key_.y == r.y && key_.width == r.width && key_.height == r.height &&
                key_.alignment == alignment && key_.hwrap == horizontalOverflow && key_.vwrap == verticalOverflow &&
                key_.lineSpacing == lineSpacing && key_.bestFit == resizeTextForBestFit &&
                key_.minSize == resizeTextMinSize && key_.maxSize == resizeTextMaxSize && key_.atlasSize == atlasKey;
    if (!same) {
        Build(*font, r, scaleBucket > 0.f ? scaleBucket : 1.f);
        key_ = CacheKey{text, fontSize, fontStyle, r.x, r.y, r.width, r.height, alignment, horizontalOverflow,
                        verticalOverflow, lineSpacing, resizeTextForBestFit, resizeTextMinSize, resizeTextMaxSize,
                        atlasKey};
        cached_ = true;
    }
    mesh.texture = texture_;
    Color c = drawColor();
    if (shadowColor.a > 0.f) {
        Color s = shadowColor;
        s.a *= c.a;
        // All shadow quads go in ahead of the glyph quads, so a shadow is not laid over a
        // neighbouring letter.
        for (auto& q : quads_) {
            Rect r = q.rect;
            r.x += shadowOffset.x;
            r.y += shadowOffset.y;
            mesh.AddQuad(r, q.uv, s);
        }
    }
    for (auto& q : quads_) mesh.AddQuad(q.rect, q.uv, c);
}

float Text::preferredWidth() const {
    Font* font = UIContext::Instance().GetFont(fontStyle);
    if (!font) return 0.f;
    float w = 0.f;
    for (auto& l : BreakLines(*font, DecodeUtf8(text), static_cast<float>(fontSize), 0.f)) w = std::max(w, l.width);
    return w;
}

float Text::preferredHeight() const {
    Font* font = UIContext::Instance().GetFont(fontStyle);
    if (!font) return 0.f;
    float width = 0.f;
    if (horizontalOverflow == HorizontalWrapMode::Wrap)
        if (auto* rt = rectTransform()) width = rt->rect().width;
    // The width is still 0 for Overflow or without a rect transform, and then only newlines break
    // lines. Truncation is not applied, so the result can exceed the rectangle.
    auto lines = BreakLines(*font, DecodeUtf8(text), static_cast<float>(fontSize), width);
    return BlockHeight(*font, static_cast<float>(fontSize), lineSpacing, lines.size());
}
