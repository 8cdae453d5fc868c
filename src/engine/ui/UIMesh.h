#pragma once
// The triangles one graphic contributes, in its own local units (y up, around
// the pivot); the layout walk moves them to window pixels.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

struct UIMeshVertex {
    Vector2 position;
    Vector2 uv;  // v = 0 at the texture's top row
    Color color;
};

struct UIMesh {
    uint32_t texture = 0;  // 0 = plain white
    std::vector<UIMeshVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() {
        texture = 0;
        vertices.clear();
        indices.clear();
    }
    uint32_t AddVertex(Vector2 p, Vector2 uv, Color c) {
        vertices.push_back({p, uv, c});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // A rectangle (y up) mapped onto a texture region (v down).
    void AddQuad(const Rect& r, const Rect& uv, Color c) {
        uint32_t i = AddVertex({r.x, r.y}, {uv.x, uv.yMax()}, c);
        AddVertex({r.xMax(), r.y}, {uv.xMax(), uv.yMax()}, c);
        AddVertex({r.xMax(), r.yMax()}, {uv.xMax(), uv.y}, c);
        AddVertex({r.x, r.yMax()}, {uv.x, uv.y}, c);
        AddTriangle(i, i + 1, i + 2);
        AddTriangle(i, i + 2, i + 3);
    }
    // Texture coordinate of local point `p` when rectangle `r` shows region `uv`.
    static Vector2 UVAt(const Rect& r, const Rect& uv, Vector2 p) {
        float fx = r.width != 0.f ? (p.x - r.x) / r.width : 0.f;
        float fy = r.height != 0.f ? (p.y - r.y) / r.height : 0.f;
        return {uv.x + fx * uv.width, uv.y + (1.f - fy) * uv.height};
    }
};

// What a graphic needs to know to build its mesh.
struct UIMeshContext {
    Rect rect;               // the element's rectangle in local units
    float pixelScale = 1.f;  // window pixels per local unit (picks glyph atlas sizes)
};
