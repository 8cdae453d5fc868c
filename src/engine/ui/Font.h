#pragma once
// A TrueType font read with stb_truetype, with glyph atlases baked on demand at
// a ladder of pixel sizes. Text picks the smallest atlas at least as large as it
// appears on screen, so glyphs are only ever scaled down a little (crisp at any
// window size) and only the sizes in use are baked. Layout metrics come from the
// font's own units, so where text wraps never depends on the window.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

enum class FontStyle { Normal, Bold };

class Font {
public:
    // Atlas pixel sizes (em size), each about 1.5 times the previous.
    static constexpr int kAtlasSizes[] = {16, 24, 36, 54, 80, 120};

    // nullptr when the file is missing or not a font.
    static std::unique_ptr<Font> Load(const std::string& path);
    ~Font();

    // --- Metrics, for an em size of `size` units ------------------------------------------
    float Ascent(float size) const;
    // Negative: below the baseline.
    float Descent(float size) const;
    // Baseline-to-baseline distance (before line spacing).
    float LineHeight(float size) const;
    float Advance(uint32_t codepoint, float size) const;
    float Kerning(uint32_t left, uint32_t right, float size) const;
    // Whether the font draws this character (others are drawn as '?').
    bool HasGlyph(uint32_t codepoint) const;

    // --- Atlases ------------------------------------------------------------------------------
    struct Glyph {
        float x0, y0, x1, y1;  // quad relative to the pen on the baseline, atlas pixels, y down
        float u0, v0, u1, v1;  // texture coordinates, v down
    };
    struct Atlas {
        int pixelSize = 0;
        uint32_t texture = 0;
        int width = 0, height = 0;
        std::unordered_map<uint32_t, Glyph> glyphs;
        // The glyph for a character, '?' for characters the atlas lacks.
        const Glyph* Find(uint32_t codepoint) const;
    };
    // The atlas for text appearing `pixelSize` pixels tall (em), baked on first use.
    const Atlas* AtlasFor(float pixelSize);

private:
    Font();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Decodes UTF-8; malformed bytes become U+FFFD (drawn as '?').
std::vector<uint32_t> DecodeUtf8(const std::string& text);
