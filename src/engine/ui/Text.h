#pragma once
// A label in DejaVu Sans: UTF-8 text laid out in the element's rectangle with
// word wrapping, nine-way alignment and optional best fit. fontSize is the em
// size in canvas units.
//
// Labels are not raycast targets by default: a caption over a button passes the
// pointer to the button anyway, and a score over a drag surface must not steal
// the drag, so set raycastTarget only on text that is itself tappable.
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    // --- Settings -------------------------------------------------------------------------
    std::string text;
    int fontSize = 36;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // Truncate drops lines that do not fit the rectangle (the first line always shows).
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Shrinks (or grows) the size between the two limits to the largest that fits.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // A drop shadow behind the glyphs when its alpha is above 0 (offset in canvas units, y up).
    Color shadowColor = Color::clear();
    Vector2 shadowOffset{2.f, -2.f};

    // --- Measures ---------------------------------------------------------------------------
    // Width of the widest line without wrapping, at fontSize.
    float preferredWidth() const;
    // Height of all lines wrapped to the current width, at fontSize.
    float preferredHeight() const;
    // The size used by the last layout (differs from fontSize under best fit).
    int resolvedFontSize() const { return resolvedSize_; }
    // Lines the last layout produced (after wrapping and truncation).
    int lineCount() const { return static_cast<int>(cachedLines_); }

    void PopulateMesh(UIMesh& mesh, const UIMeshContext& ctx) override;

    // --- Layout (shared with measuring) ---------------------------------------------------------
    struct Line {
        size_t begin, end;  // code point range, trailing spaces excluded
        float width;
    };
    // Breaks `cps` into lines at `size` (wrapWidth <= 0: only at newlines). `brokeWord` reports
    // a word that had to be split because it alone is wider than the line.
    static std::vector<Line> BreakLines(const Font& font, const std::vector<uint32_t>& cps, float size,
                                        float wrapWidth, bool* brokeWord = nullptr);

private:
    struct GlyphQuad {
        Rect rect;  // local units, y up
        Rect uv;    // v down
    };
    struct CacheKey {
        std::string text;
        int fontSize;
        FontStyle style;
        float x, y, width, height;
        TextAnchor alignment;
        HorizontalWrapMode hwrap;
        VerticalWrapMode vwrap;
        float lineSpacing;
        bool bestFit;
        int minSize, maxSize;
        int atlasSize;  // the pixel scale, coarsely
    };
    int ResolveSize(const Font& font, const std::vector<uint32_t>& cps, const Rect& r) const;
    void Build(Font& font, const Rect& r, float pixelScale);

    CacheKey key_{};
    bool cached_ = false;
    std::vector<GlyphQuad> quads_;
    uint32_t texture_ = 0;
    int resolvedSize_ = 0;
    size_t cachedLines_ = 0;
};
