/*
 * Drives the engine's UI with fake pointers and turns its draw data into colours a test can
 * compare. The fixture sets the window size, then a test feeds pointers through Tap or Drag, each
 * feed followed by a tick so that it gets a frame of its own. Draw collects the commands,
 * Rasterise blends them into Pixels, and Near compares a pixel read with At. Window size and
 * textures live in the UIContext singleton, so the textures a draw command names must still be
 * registered there when Rasterise runs.
 */
#pragma once
// A fresh engine with an event system at a chosen window size, helpers that feed
// pointers and step frames, and a tiny software rasteriser that turns UI draw
// data into pixels, so tests can check what a player would see without GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/UI.h"
#include "engine/ui/UIContext.h"
#include "support/TestWorld.h"

class UITest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the engine and event system already exist
    // when the layout is made.
    UITest() { SetScreen(1920, 1080); }

    // The size goes to the context and to the layout together, so the two agree. It sits in a
    // singleton and outlives the fixture, which is why the constructor sets it again for each
    // test.
    void SetScreen(int w, int h) {
        UIContext::Instance().SetScreenSize(w, h);
        UI::Layout(w, h);
    }
    int screenW() const { return UIContext::Instance().screenWidth(); }
    int screenH() const { return UIContext::Instance().screenHeight(); }

    void Frame() { world.Tick(); }

    // Press, then release one frame later, at the same point.
    void Tap(Vector2 p, int pointer = 0) {
        // The tick between the two feeds gives the engine one frame in which the pointer is down.
        events.FeedPointer(pointer, p, true);
        Frame();
        events.FeedPointer(pointer, p, false);
        Frame();
    }
    // Press at `from`, move to `to` in `steps` frames, release there.
    void Drag(Vector2 from, Vector2 to, int steps = 5, int pointer = 0) {
        events.FeedPointer(pointer, from, true);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // The default 5 steps put the pointer at 0.2, 0.4, 0.6, 0.8 and 1.0 of the way, so it
            // is already at `to` before the release. The cast keeps i / steps from being an
            // integer division.
            events.FeedPointer(pointer, Vector2::Lerp(from, to, static_cast<float>(i) / steps), true);
            Frame();
        }
        events.FeedPointer(pointer, to, false);
        Frame();
    }
    static Vector2 CenterOf(const RectTransform* rt) { return rt->screenRect().center(); }
    // The component's object must have a RectTransform, since the result is dereferenced
    // unchecked.
    static Vector2 CenterOf(const Component* c) { return CenterOf(c->GetComponent<RectTransform>()); }

    TestWorld world;
    // Declared after `world` because its initialiser takes the engine's address; it is also
    // destroyed first.
    EventSystem events{&world.engine()};
};

// --- Software rasteriser ------------------------------------------------------------------------
struct Pixels {
    int width = 0, height = 0;
    std::vector<float> rgb;  // linear 0..1, straight composition over the clear colour

    Color At(int x, int y) const {
        // Rows are stored one after another: at width 10, pixel (2, 1) starts at (1 * 10 + 2) * 3
        // = 36. The caller must keep x and y inside the image.
        const float* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2], 1.f};
    }
    Color At(Vector2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
};

// Draws `data` the way the renderer does: commands in order, scissored, textures
// sampled nearest, straight-alpha blending.
inline Pixels Rasterise(const UIDrawData& data, int w, int h, Color clear = Color::black()) {
    Pixels px;
    px.width = w;
    px.height = h;
    px.rgb.assign(static_cast<size_t>(w) * h * 3, 0.f);
    for (size_t i = 0; i < px.rgb.size(); i += 3) {
        px.rgb[i] = clear.r;
        px.rgb[i + 1] = clear.g;
        px.rgb[i + 2] = clear.b;
    }
    auto& ui = UIContext::Instance();
    for (const UIDrawCmd& cmd : data.commands) {
        const UITexture* tex = ui.GetTexture(cmd.texture);
        // The clip is widened to whole pixels and cut to the image. A clip from 10.4 to 20.2 gives
        // cx0 = 10 and an exclusive cx1 = 21.
        int cx0 = std::max(0, static_cast<int>(std::floor(cmd.clip.x)));
        int cy0 = std::max(0, static_cast<int>(std::floor(cmd.clip.y)));
        int cx1 = std::min(w, static_cast<int>(std::ceil(cmd.clip.xMax())));
        int cy1 = std::min(h, static_cast<int>(std::ceil(cmd.clip.yMax())));
        // Leftover indices that do not fill a triangle are ignored: 7 indices draw two.
        for (uint32_t t = cmd.firstIndex; t + 2 < cmd.firstIndex + cmd.indexCount; t += 3) {
            const UIVertex& a = data.vertices[data.indices[t]];
            const UIVertex& b = data.vertices[data.indices[t + 1]];
            const UIVertex& c = data.vertices[data.indices[t + 2]];
            // Twice the signed area. Dividing by it makes the weights positive inside for either
            // winding, so nothing is culled; the check below avoids dividing by zero.
            float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (std::fabs(area) < 1e-8f) continue;
            int x0 = std::max(cx0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
            int x1 = std::min(cx1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
            int y0 = std::max(cy0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
            int y1 = std::min(cy1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    float px0 = x + 0.5f, py0 = y + 0.5f;
                    float w0 = ((b.x - px0) * (c.y - py0) - (b.y - py0) * (c.x - px0)) / area;
                    float w1 = ((c.x - px0) * (a.y - py0) - (c.y - py0) * (a.x - px0)) / area;
                    float w2 = 1.f - w0 - w1;
                    if (w0 < 0.f || w1 < 0.f || w2 < 0.f) continue;
                    float u = w0 * a.u + w1 * b.u + w2 * c.u, v = w0 * a.v + w1 * b.v + w2 * c.v;
                    float tr = 1.f, tg = 1.f, tb = 1.f, ta = 1.f;
                    if (tex && tex->width > 0) {
                        // At width 4, u = 0.6 picks texel 2, and u = 1 gives 4, which is clamped
                        // to 3.
                        int tx = std::clamp(static_cast<int>(u * tex->width), 0, tex->width - 1);
                        int ty = std::clamp(static_cast<int>(v * tex->height), 0, tex->height - 1);
                        const uint8_t* s = &tex->rgba[(static_cast<size_t>(ty) * tex->width + tx) * 4];
                        tr = s[0] / 255.f;
                        tg = s[1] / 255.f;
                        tb = s[2] / 255.f;
                        ta = s[3] / 255.f;
                    }
                    float r = tr * (w0 * a.r + w1 * b.r + w2 * c.r) / 255.f;
                    float g = tg * (w0 * a.g + w1 * b.g + w2 * c.g) / 255.f;
                    float bl = tb * (w0 * a.b + w1 * b.b + w2 * c.b) / 255.f;
                    float al = ta * (w0 * a.a + w1 * b.a + w2 * c.a) / 255.f;
                    float* d = &px.rgb[(static_cast<size_t>(y) * w + x) * 3];
                    d[0] = d[0] * (1.f - al) + r * al;
                    d[1] = d[1] * (1.f - al) + g * al;
                    d[2] = d[2] * (1.f - al) + bl * al;
                }
        }
    }
    return px;
}

// Alpha is not compared. The default tolerance is about 7 steps of 255 per channel.
inline bool Near(const Color& a, const Color& b, float tol = 0.03f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

// Draw data for the current window.
inline UIDrawData Draw(int w, int h) {
    UIFrameInfo info;
    info.screenWidth = w;
    info.screenHeight = h;
    UIDrawData data;
    CollectUIDrawData(info, data);
    return data;
}
