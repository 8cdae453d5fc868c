/*
 * Builds triangle meshes on the CPU and keeps their bounds and version current. The shape builders
 * compute corner points and pass them to AddQuad or AddTriangle, which fix the winding and append
 * unshared vertices with flat normals. Those two leave bounds and version alone, so a builder ends
 * with Finish, which calls MarkChanged once for the whole shape. Code that edits the arrays
 * directly must likewise call MarkChanged afterwards. Shapes are centred on the origin.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

int Mesh::subMeshCount() const {
    // Without explicit submeshes, a mesh that has triangles counts as a single submesh.
    if (!subMeshes.empty()) return static_cast<int>(subMeshes.size());
    return triangles.empty() ? 0 : 1;
}

Mesh::SubMesh Mesh::GetSubMesh(int i) const {
    // With no explicit submeshes the range covers the whole index list, whatever i is. Otherwise
    // an index out of range yields a default SubMesh.
    if (subMeshes.empty()) return {0, static_cast<uint32_t>(triangles.size())};
    if (i < 0 || i >= static_cast<int>(subMeshes.size())) return {};
    return subMeshes[static_cast<size_t>(i)];
}

void Mesh::MarkChanged() {
    // Bounds are refreshed before the version rises, so whoever reacts to the new version finds
    // them up to date.
    RecalculateBounds();
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box when the
    // mesh lies away from it.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.center = (lo + hi) * 0.5f;
    // Extents are half sizes: x running from -1 to 3 gives centre 1 and extent 2.
    bounds_.extents = (hi - lo) * 0.5f;
}

void Mesh::RecalculateFlatNormals() {
    // Vertices that no triangle uses keep this upward normal.
    normals.assign(vertices.size(), Vector3::up());
    // The bound skips an incomplete triple at the end of the index list.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector3& a = vertices[triangles[t]];
        const Vector3& b = vertices[triangles[t + 1]];
        const Vector3& c = vertices[triangles[t + 2]];
        Vector3 n = Vector3::Cross(b - a, c - a).normalized();
        // Each triangle overwrites its corners' normals, so a vertex shared by several triangles
        // ends with the last one's. Truly flat shading needs unshared vertices, as AddTriangle
        // makes them.
        for (int k = 0; k < 3; ++k) normals[triangles[t + static_cast<size_t>(k)]] = n;
    }
}

// Callers may pass the corners in either order. The cross product gives the facing, and if it
// points against outward, two corners are swapped together with their uvs. The outward vector
// needs only the right side, not unit length.
void Mesh::AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Vector2 ua, Vector2 ub, Vector2 uc) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    // The cross product's length is twice the area, so this drops triangles whose doubled area is
    // below 1e-7.
    if (n.sqrMagnitude() < 1e-14f) return;  // degenerate (a pole's collapsed edge)
    if (Vector3::Dot(n, outward) < 0.f) {
        std::swap(b, c);
        std::swap(ub, uc);
        n = -n;
    }
    n = n.normalized();
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    normals.insert(normals.end(), {n, n, n});
    uv.insert(uv.end(), {ua, ub, uc});
    // Colours are optional, but once present they must stay one per vertex, so new corners are
    // filled with white.
    if (!colors.empty()) colors.insert(colors.end(), 3, Color::white());
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

// Corners must run around the perimeter, because the quad is split along the diagonal from a to c.
// If one edge has collapsed to a point, only the half containing it is dropped and the other still
// closes the surface.
void Mesh::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward, Vector2 ua, Vector2 ub, Vector2 uc,
                   Vector2 ud) {
    AddTriangle(a, b, c, outward, ua, ub, uc);
    AddTriangle(a, c, d, outward, ua, uc, ud);
}

void Mesh::Append(const Mesh& other, const Matrix4x4& m) {
    // Taken before anything is appended, as it shifts the incoming indices: with 24 vertices
    // already here, index 5 becomes 29.
    const auto base = static_cast<uint32_t>(vertices.size());
    const bool hadColors = !colors.empty() || !other.colors.empty();
    // If only the other mesh has colours, the existing vertices are padded with white first so
    // that the new colours line up with their own vertices.
    if (hadColors && colors.size() < vertices.size()) colors.resize(vertices.size(), Color::white());
    for (size_t i = 0; i < other.vertices.size(); ++i) {
        vertices.push_back(m.MultiplyPoint3x4(other.vertices[i]));
        // The matrix may scale, so the normal is brought back to unit length.
        normals.push_back(i < other.normals.size() ? m.MultiplyVector(other.normals[i]).normalized() : Vector3::up());
        uv.push_back(i < other.uv.size() ? other.uv[i] : Vector2{});
        if (hadColors) colors.push_back(i < other.colors.size() ? other.colors[i] : Color::white());
    }
    for (uint32_t idx : other.triangles) triangles.push_back(base + idx);
    // The old ranges would not cover the added triangles; without them the mesh counts as one
    // range over everything.
    subMeshes.clear();
    MarkChanged();
}

namespace {
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh) {
    mesh->MarkChanged();
    return mesh;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
    auto mesh = std::make_shared<Mesh>("Box");
    const Vector3 h = size * 0.5f;
    // Each face: its normal axis and the two in-plane axes used for corners and uv.
    for (int axis = 0; axis < 3; ++axis) {
        // The in-plane axes follow cyclically: for axis 1 (y), u is 2 (z) and v is 0 (x).
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float sgn : {-1.f, 1.f}) {
            Vector3 n;
            n[axis] = sgn;
            Vector3 corner[4];
            Vector2 tex[4];
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                corner[k][axis] = sgn * h[axis];
                corner[k][u] = su[k] * h[u];
                corner[k][v] = sv[k] * h[v];
                // Shifting by the half size makes uv start at 0 and run in mesh units, so a face 2
                // wide spans 0 to 2 and textures keep their density on boxes of different size.
                tex[k] = {corner[k][u] + h[u], corner[k][v] + h[v]};
            }
            mesh->AddQuad(corner[0], corner[1], corner[2], corner[3], n, tex[0], tex[1], tex[2], tex[3]);
        }
    }
    return Finish(mesh);
}

std::shared_ptr<Mesh> Mesh::Wedge(Vector3 size) {
    auto mesh = std::make_shared<Mesh>("Wedge");
    const Vector3 h = size * 0.5f;
    // The ramp rises toward +Z: b0 and b1 form its low edge, t2 and t3 its high edge.
    const Vector3 b0{-h.x, -h.y, -h.z}, b1{h.x, -h.y, -h.z}, b2{h.x, -h.y, h.z}, b3{-h.x, -h.y, h.z};
    const Vector3 t2{h.x, h.y, h.z}, t3{-h.x, h.y, h.z};
    // Length of the slope by Pythagoras: a height of 3 over a depth of 4 gives 5, so the texture
    // is not stretched along the ramp.
    const float slopeLen = std::sqrt(size.y * size.y + size.z * size.z);
    // Bottom.
    mesh->AddQuad(b0, b1, b2, b3, Vector3::down(), {0, 0}, {size.x, 0}, {size.x, size.z}, {0, size.z});
    // Upright back face at +Z.
    mesh->AddQuad(b3, b2, t2, t3, Vector3::forward(), {0, 0}, {size.x, 0}, {size.x, size.y}, {0, size.y});
    // The driving surface: uv v runs up the slope so stripes cross the ramp.
    const Vector3 slopeNormal = Vector3{0, size.z, -size.y}.normalized();
    mesh->AddQuad(b0, b1, t2, t3, slopeNormal, {0, 0}, {size.x, 0}, {size.x, slopeLen}, {0, slopeLen});
    // Side triangles.
    mesh->AddTriangle(b0, b3, t3, Vector3::left(), {0, 0}, {size.z, 0}, {size.z, size.y});
    mesh->AddTriangle(b1, b2, t2, Vector3::right(), {0, 0}, {size.z, 0}, {size.z, size.y});
    return Finish(mesh);
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>("Cylinder");
    // Fewer than three segments would enclose no volume.
    segments = std::max(3, segments);
    const float hy = height * 0.5f;
    const float circumference = 2.f * Mathf::PI * radius;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.f * Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius};
        const Vector3 p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        const Vector3 mid = (p0 + p1) * 0.5f;
        // Distance along the circumference, in mesh units: radius 1 with 4 segments advances about
        // 1.57 per facet. The last facet ends at the full circumference instead of wrapping to 0,
        // which works because facets share no vertices.
        const float u0 = circumference * static_cast<float>(i) / static_cast<float>(segments);
        const float u1 = circumference * static_cast<float>(i + 1) / static_cast<float>(segments);
        mesh->AddQuad(p0 + Vector3{0, -hy, 0}, p1 + Vector3{0, -hy, 0}, p1 + Vector3{0, hy, 0},
                      p0 + Vector3{0, hy, 0}, mid, {u0, 0}, {u1, 0}, {u1, height}, {u0, height});
        // Caps as fans around the axis; uv is the planar position.
        const Vector3 top{0, hy, 0}, bottom{0, -hy, 0};
        mesh->AddTriangle(top, p0 + top, p1 + top, Vector3::up(), {0, 0}, {p0.x, p0.z}, {p1.x, p1.z});
        mesh->AddTriangle(bottom, p0 + bottom, p1 + bottom, Vector3::down(), {0, 0}, {p0.x, p0.z}, {p1.x, p1.z});
    }
    return Finish(mesh);
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>("Cone");
    segments = std::max(3, segments);
    const float hy = height * 0.5f;
    const Vector3 apex{0, hy, 0}, base{0, -hy, 0};
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.f * Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 p0{std::cos(a0) * radius, -hy, std::sin(a0) * radius};
        const Vector3 p1{std::cos(a1) * radius, -hy, std::sin(a1) * radius};
        // The slanted facet always leans outward from the axis, so the horizontal midpoint orients it.
        const Vector3 mid = (p0 + p1) * 0.5f;
        // The side uv restarts on each facet, with u from 0 to 1 along the base edge and v
        // reaching height at the apex.
        mesh->AddTriangle(apex, p0, p1, Vector3{mid.x, 0, mid.z}, {0, height}, {0, 0}, {1, 0});
        mesh->AddTriangle(base, p0, p1, Vector3::down(), {0, 0}, {p0.x, p0.z}, {p1.x, p1.z});
    }
    return Finish(mesh);
}

namespace {
// Facets between two latitude rings (angles from the +Y pole), centred at `centre`.
void AddBand(Mesh& mesh, Vector3 centre, float radius, float lat0, float lat1, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.f * Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(segments);
        auto at = [&](float lat, float lon) {
            return centre + Vector3{std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon)} *
                                radius;
        };
        const Vector3 p00 = at(lat0, a0), p01 = at(lat0, a1), p10 = at(lat1, a0), p11 = at(lat1, a1);
        // Subtracting the centre keeps this pointing away from the ball even when the band is
        // shifted, as the capsule's caps are.
        const Vector3 outward = ((p00 + p01 + p10 + p11) * 0.25f) - centre;
        const float u0 = a0 / (2.f * Mathf::PI), u1 = a1 / (2.f * Mathf::PI);
        // v runs from 1 at the +Y pole to 0 at the -Y pole, and u goes once around, so uv here is
        // normalized rather than in mesh units.
        const float v0 = 1.f - lat0 / Mathf::PI, v1 = 1.f - lat1 / Mathf::PI;
        mesh.AddQuad(p00, p01, p11, p10, outward, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1});
    }
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    auto mesh = std::make_shared<Mesh>("Sphere");
    segments = std::max(3, segments);
    // With two rings the sphere is two cones of facets meeting at the equator; one ring would join
    // pole to pole with no surface between.
    rings = std::max(2, rings);
    for (int r = 0; r < rings; ++r) {
        const float lat0 = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        const float lat1 = Mathf::PI * static_cast<float>(r + 1) / static_cast<float>(rings);
        AddBand(*mesh, Vector3::zero(), radius, lat0, lat1, segments);
    }
    return Finish(mesh);
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>("Capsule");
    segments = std::max(3, segments);
    // Height includes both caps, so it is raised to at least the diameter. Radius 0.5 and height 2
    // leave half at 0.5, a straight part 1 long.
    height = std::max(height, 2.f * radius);
    const float half = height * 0.5f - radius;  // half length of the straight part
    const int capRings = std::max(2, segments / 4);
    for (int r = 0; r < capRings; ++r) {
        const float lat0 = 0.5f * Mathf::PI * static_cast<float>(r) / static_cast<float>(capRings);
        const float lat1 = 0.5f * Mathf::PI * static_cast<float>(r + 1) / static_cast<float>(capRings);
        AddBand(*mesh, {0, half, 0}, radius, lat0, lat1, segments);
        // Mirrors the upper band: the angles are subtracted from PI and swapped so that they still
        // increase downward.
        AddBand(*mesh, {0, -half, 0}, radius, Mathf::PI - lat1, Mathf::PI - lat0, segments);
    }
    // When the caps already meet, the tube would be only slivers, so it is left out and a sphere
    // remains. Otherwise it uses the same longitudes as the caps, so the edges coincide.
    if (half > 1e-4f) {
        for (int i = 0; i < segments; ++i) {
            const float a0 = 2.f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
            const float a1 = 2.f * Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(segments);
            const Vector3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius};
            const Vector3 p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
            mesh->AddQuad(p0 + Vector3{0, -half, 0}, p1 + Vector3{0, -half, 0}, p1 + Vector3{0, half, 0},
                          p0 + Vector3{0, half, 0}, (p0 + p1) * 0.5f);
        }
    }
    return Finish(mesh);
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int cells) {
    auto mesh = std::make_shared<Mesh>("Plane");
    cells = std::max(1, cells);
    const float x0 = -width * 0.5f, z0 = -depth * 0.5f;
    // Cell size on each axis: width 10 with 5 cells gives 2. The count applies to both axes, so
    // the plane has cells squared quads.
    const float cw = width / static_cast<float>(cells), cd = depth / static_cast<float>(cells);
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            const float xa = x0 + cw * static_cast<float>(i), xb = xa + cw;
            const float za = z0 + cd * static_cast<float>(j), zb = za + cd;
            // The uv is the distance from the minimum corner, so the texture runs on across cell
            // borders.
            mesh->AddQuad({xa, 0, za}, {xb, 0, za}, {xb, 0, zb}, {xa, 0, zb}, Vector3::up(),
                          {xa - x0, za - z0}, {xb - x0, za - z0}, {xb - x0, zb - z0}, {xa - x0, zb - z0});
        }
    return Finish(mesh);
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    auto mesh = std::make_shared<Mesh>("Quad");
    const float hx = width * 0.5f, hy = height * 0.5f;
    // Seen from the -Z side. The uv covers 0 to 1 at any size, so the whole texture fits the quad
    // once.
    mesh->AddQuad({-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}, Vector3::back(), {0, 0}, {1, 0}, {1, 1},
                  {0, 1});
    return Finish(mesh);
}
