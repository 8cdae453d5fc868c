/*
 * Builds the triangles for a sprite drawn whole, as a nine-part frame or partly filled.
 * PopulateMesh resolves colour, texture and UVs, then picks the path by type; the simple and
 * filled paths first pass the rectangle through AspectRect, while the sliced one uses it whole.
 * Positions run with y up and texture v runs down, so the helpers flip the vertical direction.
 * Nothing is kept between calls: the mesh follows from the current fields and the rectangle in the
 * context.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

void Image::SetSprite(const Sprite& s) {
    sprite = s;
    // Filled survives a sprite change, so a progress bar stays one; otherwise the border decides
    // and replaces the type set before.
    if (type != ImageType::Filled) type = s.hasBorder() ? ImageType::Sliced : ImageType::Simple;
}

void Image::SetNativeSize() {
    if (auto* rt = rectTransform(); rt && sprite.valid())
        rt->SetSizeDelta({sprite.size.x / sprite.pixelsPerUnit, sprite.size.y / sprite.pixelsPerUnit});
}

Rect Image::AspectRect(const Rect& r) const {
    // These cases have no usable ratio or would divide by zero, so the rectangle is returned as it
    // is.
    if (!preserveAspect || !sprite.valid() || sprite.size.x <= 0 || sprite.size.y <= 0 || r.height <= 0) return r;
    float spriteAspect = sprite.size.x / sprite.size.y;
    Rect out = r;
    // A 200 x 100 sprite in a 300 x 100 rectangle becomes 200 wide and moves 50 right; in 100 x
    // 100 it becomes 50 high and moves 25 up.
    if (r.width / r.height > spriteAspect) {
        out.width = r.height * spriteAspect;
        out.x = r.x + (r.width - out.width) * 0.5f;
    } else {
        out.height = r.width / spriteAspect;
        out.y = r.y + (r.height - out.height) * 0.5f;
    }
    return out;
}

void Image::PopulateMesh(UIMesh& mesh, const UIMeshContext& ctx) {
    Color c = drawColor();
    Rect uv = sprite.valid() ? sprite.uv : Rect{0, 0, 1, 1};
    mesh.texture = sprite.texture;
    switch (type) {
        case ImageType::Simple:
            mesh.AddQuad(AspectRect(ctx.rect), uv, c);
            break;
        case ImageType::Sliced:
            if (sprite.valid() && sprite.hasBorder())
                AddSliced(mesh, ctx.rect, uv, c);
            else
                mesh.AddQuad(ctx.rect, uv, c);
            break;
        case ImageType::Filled:
            AddFilled(mesh, AspectRect(ctx.rect), uv, c);
            break;
    }
}

void Image::AddSliced(UIMesh& mesh, const Rect& r, const Rect& uv, Color c) const {
    // Converts border pixels to local units; a larger multiplier gives thinner borders, so 20 px
    // at 1 pixel per unit and multiplier 2 is 10 units. The floor keeps a zero multiplier from
    // dividing by zero.
    float unit = 1.f / (sprite.pixelsPerUnit * std::max(pixelsPerUnitMultiplier, 1e-3f));
    float left = sprite.border.x * unit, bottom = sprite.border.y * unit;
    float right = sprite.border.z * unit, top = sprite.border.w * unit;
    // A rectangle smaller than its corners shrinks them rather than folding over.
    if (left + right > r.width && left + right > 0) {
        // Both sides shrink by one factor to keep their proportion: 30 and 10 in a width of 20
        // become 15 and 5.
        float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
    // Taken from the unshrunk pixel borders, so a squeezed corner still shows its whole picture.
    const float us[4] = {uv.x, uv.x + sprite.border.x / sprite.size.x * uv.width,
                         uv.xMax() - sprite.border.z / sprite.size.x * uv.width, uv.xMax()};
    // Rows bottom to top in position, so v runs from the texture's bottom upwards.
    const float vs[4] = {uv.yMax(), uv.yMax() - sprite.border.y / sprite.size.y * uv.height,
                         uv.y + sprite.border.w / sprite.size.y * uv.height, uv.y};
    // Indices count from the vertices already in the mesh.
    uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) mesh.AddVertex({xs[i], ys[j]}, {us[i], vs[j]}, c);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, such as those of a missing border or a middle squeezed to
            // nothing.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            // Vertices lie in rows of four, so a + 1 is the one to the right, a + 4 the one above
            // and a + 5 the one diagonally opposite.
            uint32_t a = base + j * 4 + i;
            mesh.AddTriangle(a, a + 1, a + 5);
            mesh.AddTriangle(a, a + 5, a + 4);
        }
}

void Image::AddFilled(UIMesh& mesh, const Rect& r, const Rect& uv, Color c) const {
    float fill = Mathf::Clamp01(fillAmount);
    if (fill <= 0.f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = r;
        bool fromFar = fillOrigin == 1;  // Right or Top
        if (fillMethod == FillMethod::Horizontal) {
            part.width = r.width * fill;
            if (fromFar) part.x = r.xMax() - part.width;
        } else {
            part.height = r.height * fill;
            if (fromFar) part.y = r.yMax() - part.height;
        }
        // UVs are looked up at the part's top-left and bottom-right within the full rectangle, so
        // the picture is uncovered rather than squeezed.
        Vector2 uv0 = UIMesh::UVAt(r, uv, {part.x, part.yMax()});
        Vector2 uv1 = UIMesh::UVAt(r, uv, {part.xMax(), part.y});
        mesh.AddQuad(part, {uv0.x, uv0.y, uv1.x - uv0.x, uv1.y - uv0.y}, c);
        return;
    }
    // A full turn needs no fan; below this point start and end differ by less than 360 degrees.
    if (fill >= 1.f) {
        mesh.AddQuad(r, uv, c);
        return;
    }
    // Radial: a fan from the centre over the rectangle's outline, from the origin's
    // direction through the swept angle, with a vertex at every corner passed.
    Vector2 centre = r.center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    if (hw <= 0.f || hh <= 0.f) return;
    static constexpr float kOriginAngle[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
    float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
    // Angles grow counter-clockwise, so a clockwise sweep is negative: a quarter from the top runs
    // from 90 to 0.
    float sweep = 360.f * fill * (fillClockwise ? -1.f : 1.f);
    float end = start + sweep;
    auto edgePoint = [&](float deg) {
        float a = deg * Mathf::Deg2Rad;
        float cx = std::cos(a), cy = std::sin(a);
        // The ray stops at whichever side it meets first; the huge value rules out sides it runs
        // almost parallel to. With half sizes 50 and 25, 45 degrees lands at (25, 25) from the
        // centre.
        float t = std::min(std::fabs(cx) > 1e-6f ? hw / std::fabs(cx) : 1e30f,
                           std::fabs(cy) > 1e-6f ? hh / std::fabs(cy) : 1e30f);
        return Vector2{centre.x + cx * t, centre.y + cy * t};
    };
    std::vector<float> angles{start};
    const float cornerAngle = std::atan2(hh, hw) * Mathf::Rad2Deg;
    const float corners[4] = {cornerAngle, 180.f - cornerAngle, -180.f + cornerAngle, -cornerAngle};
    std::vector<float> passed;
    for (float cb : corners) {
        // The first copy of this corner's angle met when sweeping away from `start`.
        float k = fillClockwise ? start - std::fmod(start - cb + 720.f, 360.f)
                                : start + std::fmod(cb - start + 720.f, 360.f);
        // On a square, half clockwise from the top runs 90 to -90: corners 45 and -45 are inside,
        // while 135 unwinds to -225 and is dropped. Strict comparisons avoid repeating a corner
        // that is already the start or end.
        bool inside = fillClockwise ? (k < start && k > end) : (k > start && k < end);
        if (inside) passed.push_back(k);
    }
    // The fan joins consecutive points, so corners must follow the direction of the sweep or
    // triangles would overlap.
    std::sort(passed.begin(), passed.end());
    if (fillClockwise) std::reverse(passed.begin(), passed.end());
    angles.insert(angles.end(), passed.begin(), passed.end());
    angles.push_back(end);

    uint32_t centreIndex = mesh.AddVertex(centre, UIMesh::UVAt(r, uv, centre), c);
    uint32_t prev = 0;
    // The first point only sets prev; each later one closes a triangle, so angles 90, 45, -45 and
    // -90 make three.
    for (size_t i = 0; i < angles.size(); ++i) {
        Vector2 p = edgePoint(angles[i]);
        uint32_t idx = mesh.AddVertex(p, UIMesh::UVAt(r, uv, p), c);
        if (i > 0) mesh.AddTriangle(centreIndex, prev, idx);
        prev = idx;
    }
}
