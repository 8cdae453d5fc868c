/*
 * Builds RGBA8 images on the CPU, either decoded from a file or computed pixel by pixel, and reads
 * them back as float colours. The generators write through SetPixel, which clamps and rounds each
 * channel, while Load copies decoded bytes straight into the buffer. Both rely on the same layout:
 * four bytes per pixel, rows packed from the bottom up. Writing pixels leaves the version counter
 * alone, so code that edits a texture already in use must call Apply afterwards.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

// stb_image's implementation is compiled here with static linkage, so another file of
// the engine may include it too without clashing symbols.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.f)); }
}  // namespace

// Sizes below 1 are raised to 1, so the buffer always holds a pixel and GetPixel's clamp range is
// never empty. The buffer size reads width_ and height_, which must stay declared before pixels_.
Texture2D::Texture2D(int width, int height, Color fill)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, fill);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    // Writes outside the image are dropped, whereas GetPixel clamps such reads to the nearest edge
    // pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Texel centres sit at half steps, hence the 0.5 shift. With width 4, u = 0.5 gives fx = 1.5,
    // an even mix of columns 1 and 2; u = 0 gives -0.5, so column -1 is fetched too and the wrap
    // mode decides what it means.
    const float fx = u * static_cast<float>(width_) - 0.5f, fy = v * static_cast<float>(height_) - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto fetch = [&](int x, int y) {
        if (wrapMode == TextureWrapMode::Repeat) {
            // The remainder of a negative number is negative in C++, so the width is added and
            // reduced again: for width 4, -1 becomes 3.
            x = ((x % width_) + width_) % width_;
            y = ((y % height_) + height_) % height_;
        }
        return GetPixel(x, y);
    };
    Color a = Color::Lerp(fetch(x0, y0), fetch(x0 + 1, y0), tx);
    Color b = Color::Lerp(fetch(x0, y0 + 1), fetch(x0 + 1, y0 + 1), tx);
    return Color::Lerp(a, b, ty);
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path) {
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1);  // our row 0 is the bottom row
    // Asking for 4 channels makes the decoded data RGBA whatever the file holds, which is what the
    // copy below counts on; n only receives the file's own channel count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Warning("Cannot load texture " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>(w, h);
    std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, tex->pixels_.begin());
    stbi_image_free(data);
    tex->name = path;
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::White() {
    auto tex = std::make_shared<Texture2D>(1, 1, Color::white());
    tex->name = "White";
    tex->mipmaps = false;
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::Checker(int size, int cells, Color a, Color b) {
    auto tex = std::make_shared<Texture2D>(size, size);
    // Both floors matter: cells of 0 would divide by zero here, and more cells than pixels would
    // give a zero divisor in the loop.
    const int cell = std::max(1, size / std::max(1, cells));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) tex->SetPixel(x, y, ((x / cell + y / cell) % 2) ? b : a);
    tex->name = "Checker";
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::Stripes(int size, int stripes, Color a, Color b) {
    auto tex = std::make_shared<Texture2D>(size, size);
    // The period is measured along x + y, and colour a takes its first half. A size of 64 with 4
    // stripes gives a period of 16. The size spans a whole number of periods, so the pattern tiles
    // under Repeat.
    const float period = static_cast<float>(size) / static_cast<float>(std::max(1, stripes));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // 4×4 supersampling gives the stripe edges a clean antialiased ramp.
            float cover = 0.f;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.f;
                    const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.f;
                    const float t = std::fmod(px + py, period) / period;
                    // Counts the samples that fall in colour a. With a period of 16, pixel (7, 0)
                    // has 6 of its 16 samples below 8, so it gets 0.375 of a.
                    cover += t < 0.5f ? 1.f : 0.f;
                }
            tex->SetPixel(x, y, Color::Lerp(b, a, cover / 16.f));
        }
    tex->name = "Stripes";
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::SoftCircle(int size, float hardness) {
    auto tex = std::make_shared<Texture2D>(size, size, Color::clear());
    // The centre lies between pixels for even sizes; dividing by c puts the outermost pixel
    // centres on each axis at distance 1.
    const float c = (static_cast<float>(size) - 1.f) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) - c) / c, dy = (static_cast<float>(y) - c) / c;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Alpha is 1 up to the hardness radius, then eases to 0 at the rim. With hardness
            // 0.35, a distance of 0.675 is halfway and gives 0.5. The 1e-3 floor avoids dividing
            // by zero at hardness 1.
            const float a = 1.f - Mathf::SmoothStep(0.f, 1.f, (d - hardness) / std::max(1e-3f, 1.f - hardness));
            tex->SetPixel(x, y, Color{0, 0, 0, d >= 1.f ? 0.f : a});
        }
    // Clamping keeps filtering at one edge from picking up the opposite one.
    tex->wrapMode = TextureWrapMode::Clamp;
    tex->name = "SoftCircle";
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::Noise(int size, Color base, float amount, uint32_t seed) {
    auto tex = std::make_shared<Texture2D>(size, size);
    // A xorshift state of zero stays zero for good, so seed 0 is replaced by 1.
    uint32_t s = seed ? seed : 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            // Maps the low 16 bits to -amount..amount. One offset serves all three colour
            // channels, so the speckle changes brightness, and SetPixel clamps any overshoot.
            const float n = (static_cast<float>(s & 0xffff) / 65535.f - 0.5f) * 2.f * amount;
            tex->SetPixel(x, y, Color{base.r + n, base.g + n, base.b + n, base.a});
        }
    tex->name = "Noise";
    return tex;
}
