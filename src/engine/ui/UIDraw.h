#pragma once
// What the UI hands the renderer each frame: flat 2D triangles in window pixels,
// grouped into commands by texture and clip rectangle, plus the UI textures that
// changed since the renderer last looked. The UI never touches GL; the renderer
// never looks at UI components. Draw data is produced headless, so tests read it.
//
// Conventions the renderer relies on:
// - Positions are window pixels, origin top-left, y down (SDL's convention).
//   World-space canvases are projected through UIFrameInfo::viewProjection by the
//   UI, so every vertex arrives already in pixels; UI draws over the 3D scene
//   with no depth test.
// - Colours are straight (non-premultiplied) alpha, in vertices and in textures:
//   blend with src = SRC_ALPHA, dst = ONE_MINUS_SRC_ALPHA. The vertex colour
//   multiplies the texel.
// - Commands are in draw order (back to front); draw each with its texture bound
//   and a scissor of its clip rectangle (pixels, top-left origin: flip y for GL).
// - Texture key 0 is plain white and is never sent: the renderer makes a 1×1
//   white texture for it. Other keys are sent when created or changed; sample
//   them with linear filtering and clamp-to-edge.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

// --- Geometry -------------------------------------------------------------------------
struct UIVertex {
    float x, y;  // window pixels, top-left origin
    float u, v;  // texture coordinates, v = 0 at the top row of the texture
    uint8_t r, g, b, a;  // straight alpha
};

struct UIDrawCmd {
    uint32_t texture = 0;     // UITexture::key; 0 = plain white
    uint32_t firstIndex = 0;  // into UIDrawData::indices
    uint32_t indexCount = 0;  // a multiple of 3 (triangle list)
    Rect clip;                // scissor in window pixels, top-left origin
};

// --- Textures ---------------------------------------------------------------------------
struct UITexture {
    uint32_t key = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width × height × 4 bytes, rows top to bottom, straight alpha
    uint64_t version = 0;       // bumped on every change; increases across all textures
};

// --- One frame ----------------------------------------------------------------------------
struct UIFrameInfo {
    int screenWidth = 1920;
    int screenHeight = 1080;
    // The rendering camera's projection × view, for world-space canvases.
    Matrix4x4 viewProjection;
    // Highest texture version the renderer already holds (0 on the first frame or
    // after losing its GL context: every texture is then sent again).
    uint64_t knownTextureVersion = 0;
};

struct UIDrawData {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIDrawCmd> commands;
    // Textures whose version is above UIFrameInfo::knownTextureVersion. The
    // pointers stay valid until the next UI call (upload them within Render).
    std::vector<const UITexture*> textures;
    // Highest texture version in existence; pass it back as knownTextureVersion.
    uint64_t textureVersion = 0;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        textures.clear();
        textureVersion = 0;
    }
};

// --- Entry points ------------------------------------------------------------------------
// Lays out every active canvas for this window and writes its triangles into `out`
// (cleared first). Also remembers the window size and camera for hit testing.
void CollectUIDrawData(const UIFrameInfo& info, UIDrawData& out);

namespace UI {
// Recomputes every active canvas's rectangles for a window of this size without
// producing geometry (what hit testing runs on; benchmarks time it).
void Layout(int screenWidth, int screenHeight);
}  // namespace UI
