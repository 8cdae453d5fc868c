/*
 * Draws the interface's basic shapes and icons in code, with no image files. Each shape is a
 * signed distance function; Rasterise samples it at pixel centres and turns distance into alpha.
 * The functions in Sprites clamp their parameters, build a cache name from them and let Cached
 * draw on a miss. FromPixels hands the bytes to UIContext for a texture, and Sliced adds the
 * border that lets a small rounded rectangle stretch without distorting its corners.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/ui/UIContext.h"

namespace {

// --- Signed distances (negative inside), in the units of their inputs ---------------------------

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

float Circle(Vector2 p, Vector2 c, float r) { return Vector2::Distance(p, c) - r; }

// Outside, the positive overshoots form a right triangle: 3 and 4 past the sides give 5. Inside,
// both are negative and the larger one is the nearest side: -2 and -5 give -2.
float Box(Vector2 p, Vector2 c, Vector2 half) {
    float dx = std::fabs(p.x - c.x) - half.x, dy = std::fabs(p.y - c.y) - half.y;
    float ox = std::max(dx, 0.f), oy = std::max(dy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.f);
}

// Shrinks the box by r and grows the result by r, so the outer size stays `half` while the corners
// gain radius r. r should not exceed the smaller half size.
float RoundBox(Vector2 p, Vector2 c, Vector2 half, float r) {
    return Box(p, c, {half.x - r, half.y - r}) - r;
}

float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
    Vector2 pa = p - a, ba = b - a;
    // h is the nearest point's place along the segment, clamped to its ends, which makes the caps
    // round. The tiny floor avoids dividing by zero when both ends coincide, leaving a circle.
    float h = Mathf::Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-12f));
    return (pa - ba * h).magnitude() - halfWidth;
}

// Takes the smallest squared distance to any edge and needs one square root at the end. The sign
// flips at each edge crossed on one side of p, so an odd count means inside, whichever way round
// the points are listed. At least one point is required, as v[0] is read first.
float Polygon(Vector2 p, std::initializer_list<Vector2> pts) {
    const Vector2* v = pts.begin();
    int n = static_cast<int>(pts.size());
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        Vector2 e = v[j] - v[i], w = p - v[i];
        Vector2 b = w - e * Mathf::Clamp01(Dot(w, e) / std::max(Dot(e, e), 1e-12f));
        d = std::min(d, Dot(b, b));
        // One end of the edge counts with >= and the other with <, so a vertex exactly level with
        // p is not counted twice.
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Distance to the circle of radius r taken as a line, thickened by halfWidth to each side.
float Ring(Vector2 p, Vector2 c, float r, float halfWidth) { return std::fabs(Circle(p, c, r)) - halfWidth; }
float Union(float a, float b) { return std::min(a, b); }
// -b is negative outside b, so the result is negative only where p is inside a and outside b.
float Subtract(float a, float b) { return std::max(a, -b); }
float Intersect(float a, float b) { return std::max(a, b); }

using Field = std::function<float(Vector2)>;

// Rasterises a distance field given in pixels over a w×h image (y up from the bottom row).
// Coverage is the distance clamped to one pixel, which anti-aliases every edge.
std::vector<uint8_t> Rasterise(int w, int h, const Field& field, const std::function<float(float)>& shade = {}) {
    // Widened to size_t before multiplying, so a large image does not overflow int.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            // Samples the pixel centre and flips the rows: in an image 4 high, row 0 is the top
            // and gets y = 3.5.
            Vector2 p{col + 0.5f, h - row - 0.5f};
            // Half covered on the edge itself, full from half a pixel inside, empty from half a
            // pixel outside. The field must therefore be in pixels.
            float a = Mathf::Clamp01(0.5f - field(p));
            float g = shade ? shade(p.y / h) : 1.f;
            uint8_t* px = &rgba[(static_cast<size_t>(row) * w + col) * 4];
            // Grey in all three channels, white without a shade function, so a tint multiplied in
            // later gives the colour.
            px[0] = px[1] = px[2] = static_cast<uint8_t>(std::lround(255.f * Mathf::Clamp01(g)));
            px[3] = static_cast<uint8_t>(std::lround(255.f * a));
        }
    return rgba;
}

// On a hit `make` is not run, so the name has to tell apart the images that callers expect to
// differ.
Sprite Cached(const std::string& name, const std::function<Sprite()>& make) {
    UIContext& ui = UIContext::Instance();
    if (const Sprite* s = ui.FindSprite(name)) return *s;
    Sprite s = make();
    ui.StoreSprite(name, s);
    return s;
}

// The same border on all four sides, in pixels; callers pass the corner radius, so the corners
// stay outside the stretched middle.
Sprite Sliced(int w, int h, std::vector<uint8_t> rgba, float border) {
    Sprite s = Sprites::FromPixels(w, h, std::move(rgba));
    s.border = {border, border, border, border};
    return s;
}

// Icons are authored in a [-1, 1] square, y up; `field` returns distances in those units.
Sprite IconSprite(int size, const std::function<float(Vector2)>& field) {
    float half = size * 0.5f;
    auto rgba = Rasterise(size, size, [&](Vector2 p) {
        Vector2 u{(p.x - half) / half, (p.y - half) / half};
        // Scales the distance back to pixels for Rasterise: at size 64 half is 32, so 0.1 icon
        // units become 3.2 pixels. Without it the edges would blur over much of the icon.
        return field(u) * half;
    });
    return Sprites::FromPixels(size, size, std::move(rgba));
}

float IconField(IconShape shape, Vector2 p) {
    switch (shape) {
        case IconShape::Play:
            // Subtracting a constant from a distance grows the shape by that much and rounds its
            // corners; the other polygon icons with a trailing constant do the same.
            return Polygon(p, {{-0.5f, -0.68f}, {0.72f, 0.f}, {-0.5f, 0.68f}}) - 0.06f;
        case IconShape::Pause:
            return Union(RoundBox(p, {-0.33f, 0.f}, {0.16f, 0.68f}, 0.07f),
                         RoundBox(p, {0.33f, 0.f}, {0.16f, 0.68f}, 0.07f));
        case IconShape::ChevronLeft:
            // Both strokes share an end point, and their round caps fill the joint.
            return Union(Segment(p, {0.28f, 0.7f}, {-0.34f, 0.f}, 0.14f),
                         Segment(p, {-0.34f, 0.f}, {0.28f, -0.7f}, 0.14f));
        case IconShape::ChevronRight:
            return Union(Segment(p, {-0.28f, 0.7f}, {0.34f, 0.f}, 0.14f),
                         Segment(p, {0.34f, 0.f}, {-0.28f, -0.7f}, 0.14f));
        case IconShape::ArrowUp:
            return Polygon(p, {{-0.75f, -0.5f}, {0.75f, -0.5f}, {0.f, 0.62f}}) - 0.06f;
        case IconShape::ArrowDown:
            return Polygon(p, {{-0.75f, 0.5f}, {0.f, -0.62f}, {0.75f, 0.5f}}) - 0.06f;
        case IconShape::Star: {
            Vector2 v[10];
            for (int i = 0; i < 10; ++i) {
                // Starts at the top and steps 36 degrees, alternating outer and inner radius, so
                // even indices are the five tips.
                float a = Mathf::PI * 0.5f + i * Mathf::PI / 5.f;
                float r = (i % 2 == 0) ? 0.95f : 0.4f;
                v[i] = {std::cos(a) * r, std::sin(a) * r - 0.05f};
            }
            return Polygon(p, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]}) - 0.02f;
        }
        case IconShape::Check:
            return Union(Segment(p, {-0.62f, 0.02f}, {-0.18f, -0.48f}, 0.14f),
                         Segment(p, {-0.18f, -0.48f}, {0.68f, 0.55f}, 0.14f));
        case IconShape::Cross:
            return Union(Segment(p, {-0.58f, -0.58f}, {0.58f, 0.58f}, 0.14f),
                         Segment(p, {-0.58f, 0.58f}, {0.58f, -0.58f}, 0.14f));
        case IconShape::Lock: {
            float body = RoundBox(p, {0.f, -0.32f}, {0.62f, 0.5f}, 0.12f);
            // 0.28 - p.y is negative above y = 0.28, which keeps the upper half of the ring. The
            // legs continue down to y = 0, below the body's top at 0.18, so no gap shows.
            float shackle = Intersect(Ring(p, {0.f, 0.28f}, 0.38f, 0.11f), 0.28f - p.y);
            float legs = Union(Segment(p, {-0.38f, 0.28f}, {-0.38f, 0.f}, 0.11f),
                               Segment(p, {0.38f, 0.28f}, {0.38f, 0.f}, 0.11f));
            float keyhole = Union(Circle(p, {0.f, -0.22f}, 0.13f), Box(p, {0.f, -0.45f}, {0.05f, 0.16f}));
            return Subtract(Union(Union(body, shackle), legs), keyhole);
        }
        case IconShape::Home: {
            float roof = Polygon(p, {{-0.92f, 0.02f}, {0.f, 0.86f}, {0.92f, 0.02f}}) - 0.03f;
            float walls = Box(p, {0.f, -0.42f}, {0.6f, 0.48f});
            // Reaches down to -0.92, just past the walls' lower edge at -0.9, so the doorway is
            // open at the bottom.
            float door = Box(p, {0.f, -0.62f}, {0.17f, 0.3f});
            return Subtract(Union(roof, walls), door);
        }
        case IconShape::Restart: {
            float arc = Ring(p, {0.f, 0.f}, 0.6f, 0.12f);
            float angle = std::atan2(p.y, p.x) * Mathf::Rad2Deg;
            // Opens a gap in the ring for the arrow head. 0.2 outside is enough to be fully
            // transparent: even at size 8 it is 0.8 pixels, beyond the half pixel where coverage
            // ends.
            if (angle > 15.f && angle < 85.f) arc = std::max(arc, 0.2f);
            float head = Polygon(p, {{0.06f, 0.95f}, {0.06f, 0.26f}, {-0.36f, 0.6f}});
            return Union(arc, head);
        }
        case IconShape::Gear: {
            float d = Circle(p, {0.f, 0.f}, 0.6f);
            for (int i = 0; i < 8; ++i) {
                float a = i * Mathf::PI / 4.f;
                float c = std::cos(a), s = std::sin(a);
                // Turns the point back by the tooth's angle, so one box on the x axis serves for
                // eight teeth: for i = 2, (0, 0.72) becomes (0.72, 0). The box starts at 0.52,
                // inside the disc's 0.6, so the teeth join it.
                Vector2 q{c * p.x + s * p.y, -s * p.x + c * p.y};  // tooth frame
                d = Union(d, RoundBox(q, {0.72f, 0.f}, {0.2f, 0.15f}, 0.04f));
            }
            return Subtract(d, Circle(p, {0.f, 0.f}, 0.24f));
        }
        case IconShape::Coin:
            return Subtract(Circle(p, {0.f, 0.f}, 0.92f),
                            Union(Ring(p, {0.f, 0.f}, 0.68f, 0.06f), Box(p, {0.f, 0.f}, {0.1f, 0.38f})));
        case IconShape::Speaker: {
            float body = Polygon(p, {{-0.78f, -0.28f}, {-0.38f, -0.28f}, {0.05f, -0.7f}, {0.05f, 0.7f},
                                     {-0.38f, 0.28f}, {-0.78f, 0.28f}});
            // Angle from the rightward axis, measured at the waves' own centre; fabs treats above
            // and below alike, leaving arcs of 50 degrees to either side.
            float angle = std::fabs(std::atan2(p.y, p.x - 0.05f)) * Mathf::Rad2Deg;
            float waves = Union(Ring(p, {0.05f, 0.f}, 0.42f, 0.07f), Ring(p, {0.05f, 0.f}, 0.72f, 0.07f));
            if (angle > 50.f) waves = std::max(waves, 0.2f);
            return Union(body, waves);
        }
        case IconShape::Music: {
            float heads = Union(Circle(p, {-0.45f, -0.55f}, 0.23f), Circle(p, {0.47f, -0.4f}, 0.23f));
            float stems = Union(Box(p, {-0.26f, 0.05f}, {0.06f, 0.6f}), Box(p, {0.66f, 0.2f}, {0.06f, 0.6f}));
            float beam = Polygon(p, {{-0.32f, 0.45f}, {0.72f, 0.62f}, {0.72f, 0.82f}, {-0.32f, 0.65f}});
            return Union(Union(heads, stems), beam);
        }
        case IconShape::Lightning:
            return Polygon(p, {{0.22f, 0.95f}, {-0.55f, -0.1f}, {-0.05f, -0.1f}, {-0.25f, -0.95f},
                               {0.55f, 0.15f}, {0.05f, 0.15f}});
        case IconShape::Video:
            return Union(RoundBox(p, {-0.18f, 0.f}, {0.56f, 0.42f}, 0.1f),
                         Polygon(p, {{0.42f, 0.f}, {0.88f, 0.36f}, {0.88f, -0.36f}}) - 0.03f);
    }
    // A value without a case lies far outside everywhere and gives a fully transparent icon.
    return 1.f;
}

}  // namespace

namespace Sprites {

// Expects width * height * 4 bytes, RGBA with the top row first, as Rasterise makes them; they are
// moved on to the texture. The sprite's size is in pixels and its border is left at the default.
Sprite FromPixels(int width, int height, std::vector<uint8_t> rgba) {
    Sprite s;
    s.texture = UIContext::Instance().CreateTexture(width, height, std::move(rgba));
    s.size = {static_cast<float>(width), static_cast<float>(height)};
    return s;
}

Sprite RoundedRect(int radius) {
    radius = std::max(radius, 1);
    return Cached("rrect:" + std::to_string(radius), [radius] {
        // Two corners plus a two-pixel middle to stretch: radius 8 gives 18 pixels with a border
        // of 8.
        int n = radius * 2 + 2;
        float half = n * 0.5f;
        auto rgba = Rasterise(n, n, [&](Vector2 p) { return RoundBox(p, {half, half}, {half, half}, radius); });
        return Sliced(n, n, std::move(rgba), static_cast<float>(radius));
    });
}

Sprite RoundedRectOutline(int radius, int thickness) {
    radius = std::max(radius, 1);
    // A line thicker than the radius would reach past the border into the stretched middle.
    thickness = std::clamp(thickness, 1, radius);
    return Cached("rrect-line:" + std::to_string(radius) + ":" + std::to_string(thickness), [=] {
        int n = radius * 2 + 2;
        float half = n * 0.5f;
        auto rgba = Rasterise(n, n, [&](Vector2 p) {
            float outer = RoundBox(p, {half, half}, {half, half}, radius);
            // Keeps the band where the outer distance lies between -thickness and 0, so the line
            // runs inside the rectangle's edge.
            return Subtract(outer, outer + thickness);
        });
        return Sliced(n, n, std::move(rgba), static_cast<float>(radius));
    });
}

Sprite RoundedGradient(int radius, float bottom) {
    radius = std::max(radius, 1);
    // Rounded to whole percent, and the pixels are drawn from the rounded number, so name and
    // image agree: 0.456 becomes 46 and draws with 0.46.
    int shade = static_cast<int>(std::lround(Mathf::Clamp01(bottom) * 100.f));
    return Cached("rrect-grad:" + std::to_string(radius) + ":" + std::to_string(shade), [=] {
        // A tall middle band, so the gradient survives vertical stretching.
        int w = radius * 2 + 2, h = radius * 2 + 64;
        Vector2 c{w * 0.5f, h * 0.5f}, half{w * 0.5f, h * 0.5f};
        float lo = shade / 100.f;
        // The brightness runs from lo at the bottom row to white at the top, over the whole height
        // including the corners.
        auto rgba = Rasterise(w, h, [&](Vector2 p) { return RoundBox(p, c, half, radius); },
                              [lo](float y) { return lo + (1.f - lo) * y; });
        return Sliced(w, h, std::move(rgba), static_cast<float>(radius));
    });
}

Sprite Circle() {
    return Cached("circle", [] {
        const int n = 128;
        // The :: reaches the distance function, which Sprites::Circle would otherwise hide. Radius
        // 63 in a 128-pixel image leaves a pixel free for the soft edge.
        auto rgba = Rasterise(n, n, [](Vector2 p) { return ::Circle(p, {64.f, 64.f}, 63.f); });
        return FromPixels(n, n, std::move(rgba));
    });
}

Sprite Ring(float thickness) {
    thickness = Mathf::Clamp(thickness, 0.02f, 1.f);
    int key = static_cast<int>(std::lround(thickness * 100.f));
    return Cached("ring:" + std::to_string(key), [thickness] {
        const int n = 256;
        // Thickness is a share of the outer radius, measured inwards: 0.2 gives a band 25.4 wide,
        // from 101.6 to 127, and 1 fills the disc.
        float outer = 127.f, width = outer * thickness;
        auto rgba = Rasterise(n, n, [&](Vector2 p) {
            return ::Ring(p, {128.f, 128.f}, outer - width * 0.5f, width * 0.5f);
        });
        return FromPixels(n, n, std::move(rgba));
    });
}

Sprite Icon(IconShape shape, int size) {
    // Clamped before the name is built, so sizes beyond a limit share one cached image.
    size = std::clamp(size, 8, 512);
    return Cached("icon:" + std::to_string(static_cast<int>(shape)) + ":" + std::to_string(size),
                  [=] { return IconSprite(size, [shape](Vector2 p) { return IconField(shape, p); }); });
}

}  // namespace Sprites
