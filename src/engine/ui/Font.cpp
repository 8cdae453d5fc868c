/*
 * Loads a TrueType file, measures its characters and bakes them into textures with stb_truetype.
 * Load comes first: it fills the file bytes, the font-wide metrics and the set of baked characters
 * that the rest reads. Measuring works in font units scaled to the asked size, while AtlasFor
 * packs glyph images at one of a few pixel sizes and keeps the result. Both sides consult the same
 * baked set when falling back to '?'. DecodeUtf8 stands apart and turns strings into the code
 * points these calls take.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_set>

#include "engine/ui/UIContext.h"

// The one place stb_truetype's implementation is compiled, kept private to this file
// (so it can never clash with another copy); most of its functions go unused here.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace {

// Characters baked into every atlas: Latin-1 plus the punctuation and symbols
// that menus and HUDs use. Anything else falls back to '?'.
std::vector<int> AtlasCodepoints() {
    std::vector<int> cps;
    for (int c = 32; c <= 126; ++c) cps.push_back(c);
    for (int c = 160; c <= 255; ++c) cps.push_back(c);
    for (int c : {0x0152, 0x0153, 0x0160, 0x0161, 0x0178, 0x017D, 0x017E, 0x2013, 0x2014, 0x2018, 0x2019,
                  0x201A, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2122,
                  0x2190, 0x2191, 0x2192, 0x2193, 0x221E, 0x2605, 0x2606, 0x2713, 0x2714, 0x2715, 0x2716})
        cps.push_back(c);
    return cps;
}

}  // namespace

struct Font::Impl {
    // The font info keeps pointing into these bytes, so they must stay unchanged and in place for
    // as long as the font is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float unitsPerEm = 1.f;
    struct Metric {
        int glyph;
        int advance;
    };
    // Held in font units per character, so one entry serves text of every size; mutable because
    // the const measuring calls fill it.
    mutable std::unordered_map<uint32_t, Metric> metrics;
    std::unordered_set<uint32_t> baked;  // the characters atlases hold
    std::unordered_map<int, std::unique_ptr<Atlas>> atlases;

    const Metric& MetricFor(uint32_t cp) const {
        auto it = metrics.find(cp);
        if (it != metrics.end()) return it->second;
        // Measure what will be drawn: characters outside the atlases are drawn as '?'.
        int g = baked.count(cp) ? stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) : 0;
        if (g == 0 && cp != '?') g = stbtt_FindGlyphIndex(&info, '?');
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, g, &adv, &lsb);
        // Elements of an unordered_map stay put when it grows, so the returned reference survives
        // later insertions.
        return metrics.emplace(cp, Metric{g, adv}).first->second;
    }
    // With 2048 units per em and size 32 the scale is 1/64, so an advance of 1024 units becomes
    // 16.
    float Scale(float size) const { return size / unitsPerEm; }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<Font> font(new Font());
    Impl& f = *font->impl_;
    f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (f.data.empty()) return nullptr;
    int offset = stbtt_GetFontOffsetForIndex(f.data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f.info, f.data.data(), offset)) return nullptr;
    stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
    // Em scale: ScaleForMappingEmToPixels(1) is 1 / unitsPerEm.
    f.unitsPerEm = 1.f / stbtt_ScaleForMappingEmToPixels(&f.info, 1.f);
    // Printable ASCII goes in without asking the font, which guarantees a '?' entry to fall back
    // on; the other characters need a glyph of their own.
    for (int cp : AtlasCodepoints())
        if (cp <= 126 || stbtt_FindGlyphIndex(&f.info, cp) != 0) f.baked.insert(static_cast<uint32_t>(cp));
    return font;
}

float Font::Ascent(float size) const { return impl_->ascent * impl_->Scale(size); }
float Font::Descent(float size) const { return impl_->descent * impl_->Scale(size); }
float Font::LineHeight(float size) const {
    // Descent is negative, so subtracting it adds: ascent 1900, descent -500 and no gap at 2000
    // units per em give 24 for size 20.
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(size);
}
float Font::Advance(uint32_t cp, float size) const { return impl_->MetricFor(cp).advance * impl_->Scale(size); }
float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    // Takes the glyphs MetricFor settled on, so a replaced character is kerned as the '?'.
    int k = stbtt_GetGlyphKernAdvance(&impl_->info, impl_->MetricFor(left).glyph, impl_->MetricFor(right).glyph);
    return k * impl_->Scale(size);
}
bool Font::HasGlyph(uint32_t cp) const { return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0; }

const Font::Glyph* Font::Atlas::Find(uint32_t cp) const {
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return &it->second;
    it = glyphs.find('?');
    return it == glyphs.end() ? nullptr : &it->second;
}

const Font::Atlas* Font::AtlasFor(float pixelSize) {
    // Accepts an atlas up to 5% too small: 25 px asks for 23.75 and takes 24, while 26 px asks for
    // 24.7 and takes 36. Above about 126 px nothing matches and the largest atlas stands.
    int chosen = kAtlasSizes[std::size(kAtlasSizes) - 1];
    for (int s : kAtlasSizes)
        if (s >= pixelSize * 0.95f) {
            chosen = s;
            break;
        }
    auto& slot = impl_->atlases[chosen];
    if (slot) return slot.get();

    std::vector<int> cps = AtlasCodepoints();
    std::vector<stbtt_packedchar> packed(cps.size());
    // Start near the expected area and grow until every glyph fits.
    int w = 128, h = 128;
    // For size 16 the 224 characters need about 78,000 pixels, so the sides double in turn from
    // 128 x 128 to 512 x 256.
    double need = cps.size() * (chosen * 0.8 + 4) * (chosen * 1.05 + 4);
    while (static_cast<double>(w) * h < need) (w <= h ? w : h) *= 2;
    std::vector<unsigned char> alpha;
    for (int attempt = 0; attempt < 6; ++attempt) {
        // The bitmap must match the current w and h, which change between attempts.
        alpha.assign(static_cast<size_t>(w) * h, 0);
        stbtt_pack_context pc;
        // The 2 pixels of padding keep filtered sampling from picking up a neighbouring glyph.
        bool ok = stbtt_PackBegin(&pc, alpha.data(), w, h, 0, 2, nullptr) != 0;
        if (ok) {
            stbtt_PackSetOversampling(&pc, 1, 1);
            stbtt_pack_range range{};
            // Point size makes the packer scale by the em, as Scale does; a plain size would mean
            // ascent to descent and the glyphs would not match the metrics.
            range.font_size = STBTT_POINT_SIZE(static_cast<float>(chosen));
            range.array_of_unicode_codepoints = cps.data();
            range.num_chars = static_cast<int>(cps.size());
            range.chardata_for_range = packed.data();
            ok = stbtt_PackFontRanges(&pc, impl_->data.data(), 0, &range, 1) != 0;
            stbtt_PackEnd(&pc);
        }
        if (ok) break;
        (w <= h ? w : h) *= 2;
    }

    auto atlas = std::make_unique<Atlas>();
    atlas->pixelSize = chosen;
    atlas->width = w;
    atlas->height = h;
    // packed[i] describes cps[i], so skipped characters must not shift the index.
    for (size_t i = 0; i < cps.size(); ++i) {
        const stbtt_packedchar& pcg = packed[i];
        // Characters the font lacks stay out, so they fall back to '?'.
        if (!impl_->baked.count(static_cast<uint32_t>(cps[i]))) continue;
        atlas->glyphs[static_cast<uint32_t>(cps[i])] =
            Glyph{pcg.xoff, pcg.yoff, pcg.xoff2, pcg.yoff2, pcg.x0 / float(w), pcg.y0 / float(h), pcg.x1 / float(w),
                  pcg.y1 / float(h)};
    }
    // White glyphs with coverage in alpha, so the vertex colour tints them.
    std::vector<uint8_t> rgba(alpha.size() * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = alpha[i];
    }
    atlas->texture = UIContext::Instance().CreateTexture(w, h, std::move(rgba));
    slot = std::move(atlas);
    return slot.get();
}

// A bad sequence yields one U+FFFD and moves on a single byte, so decoding picks up again at the
// next valid lead byte. For example C0 80, an overlong zero, gives two replacements.
std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = s[i];
        // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
        // impossible lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload, then each continuation byte adds six bits: E2 82 AC goes
        // 0x2, 0x82, 0x20AC.
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms and surrogates are malformed too.
        static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}
