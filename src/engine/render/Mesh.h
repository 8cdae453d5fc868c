#pragma once
// Triangle meshes in engine units (metres), with procedural low-poly builders.
// Every builder gives each face its own vertices and normal, so surfaces read as
// crisp facets under the directional light (the game's flat-shaded look).
// Front faces wind clockwise seen from outside, so cross(b - a, c - a) points out.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class Mesh {
public:
    // A run of the index list drawn with one material.
    struct SubMesh {
        uint32_t start = 0;  // first index
        uint32_t count = 0;  // number of indices
    };

    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

    // --- Data ----------------------------------------------------------------------
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;        // optional; empty reads as white
    std::vector<uint32_t> triangles;  // three indices per triangle
    std::vector<SubMesh> subMeshes;   // empty: one sub-mesh over all indices

    // Number of sub-meshes (at least 1 when there are triangles).
    int subMeshCount() const;
    // The index run of sub-mesh `i` (the whole list when there are no explicit sub-meshes).
    SubMesh GetSubMesh(int i) const;
    // Local-space bounds, as of the last RecalculateBounds/MarkChanged.
    const Bounds& bounds() const { return bounds_; }
    // Increases on every MarkChanged, so a GPU copy knows it is stale.
    uint64_t version() const { return version_; }
    // Call after editing the arrays: recomputes bounds and bumps the version.
    void MarkChanged();
    void RecalculateBounds();
    // Replaces each normal with its face's normal (vertices must not be shared between faces).
    void RecalculateFlatNormals();
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }

    // --- Building ----------------------------------------------------------------------
    // Appends a triangle with its own vertices; flips it if needed so it faces `outward`.
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Vector2 ua = {}, Vector2 ub = {},
                     Vector2 uc = {});
    // Appends a quad (a, b, c, d in order around its edge) as two triangles facing `outward`.
    void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward, Vector2 ua = {}, Vector2 ub = {},
                 Vector2 uc = {}, Vector2 ud = {});
    // Appends another mesh moved by `m` (sub-meshes are merged into one).
    void Append(const Mesh& other, const Matrix4x4& m);

    // --- Procedural shapes (centred on the origin; texture coordinates in metres) ---------
    // Axis-aligned box of `size`.
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
    // Ramp inside a box of `size`: flat bottom, slope rising towards +Z, upright back face at +Z.
    static std::shared_ptr<Mesh> Wedge(Vector3 size = Vector3::one());
    // Upright cylinder (axis Y) of `radius` and `height` with `segments` sides.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.f, int segments = 16);
    // Cone along Y: base `radius` at the bottom, apex at the top.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.f, int segments = 12);
    // Faceted sphere with `segments` around and `rings` from pole to pole.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 14, int rings = 8);
    // Upright capsule of total `height` (at least 2 × radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 12);
    // Horizontal plane facing up, `width` along X and `depth` along Z, split into `cells` per side.
    static std::shared_ptr<Mesh> Plane(float width = 10.f, float depth = 10.f, int cells = 1);
    // Unit quad in the XY plane facing -Z (towards a camera that looks along +Z); uv 0..1.
    static std::shared_ptr<Mesh> Quad(float width = 1.f, float height = 1.f);

private:
    Bounds bounds_;
    uint64_t version_ = 0;
};
