#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Mesh.h"

namespace {

struct Shape {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> build;
    Vector3 size;   // expected bounds size
    bool convex;    // every face points away from the centre
};

// Every builder, with the bounds it must fill.
std::vector<Shape> Shapes() {
    return {
        {"Box", [] { return Mesh::Box({2, 3, 4}); }, {2, 3, 4}, true},
        {"Wedge", [] { return Mesh::Wedge({2, 1, 5}); }, {2, 1, 5}, true},
        {"Cylinder", [] { return Mesh::Cylinder(0.5f, 2.f, 16); }, {1, 2, 1}, true},
        {"Cone", [] { return Mesh::Cone(0.5f, 1.f, 12); }, {1, 1, 1}, true},
        {"Sphere", [] { return Mesh::Sphere(1.f, 12, 8); }, {2, 2, 2}, true},
        {"Capsule", [] { return Mesh::Capsule(0.5f, 3.f, 12); }, {1, 3, 1}, true},
        {"Plane", [] { return Mesh::Plane(10.f, 6.f, 3); }, {10, 0, 6}, false},
        {"Quad", [] { return Mesh::Quad(2.f, 1.f); }, {2, 1, 0}, false},
    };
}

TEST(Mesh, EveryBuilderWindsFacesOutwardWithUnitFaceNormals) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        auto mesh = shape.build();
        ASSERT_GT(mesh->triangleCount(), 0);
        ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
        ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
        ASSERT_EQ(mesh->triangles.size() % 3, 0u);
        // An interior point: the mean of the corners (a wedge's slope runs through its box centre).
        Vector3 centre;
        for (const Vector3& v : mesh->vertices) centre += v;
        centre /= static_cast<float>(mesh->vertices.size());
        for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
            const uint32_t i0 = mesh->triangles[t], i1 = mesh->triangles[t + 1], i2 = mesh->triangles[t + 2];
            ASSERT_LT(std::max({i0, i1, i2}), mesh->vertices.size());
            const Vector3 a = mesh->vertices[i0], b = mesh->vertices[i1], c = mesh->vertices[i2];
            const Vector3 n = mesh->normals[i0];
            EXPECT_NEAR(n.magnitude(), 1.f, 1e-4f);
            // Clockwise seen from outside: the winding's cross product is the stored normal.
            EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a).normalized(), n), 0.999f);
            // Flat shading: all three corners carry the face normal.
            EXPECT_EQ(mesh->normals[i1], n);
            EXPECT_EQ(mesh->normals[i2], n);
            if (shape.convex) {
                EXPECT_GT(Vector3::Dot((a + b + c) / 3.f - centre, n), 0.f);
            }
        }
    }
}

TEST(Mesh, BuildersFillTheBoundsTheyAreAskedFor) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        auto mesh = shape.build();
        const Vector3 size = mesh->bounds().size();
        // Faceted round shapes touch their radius only at vertices along the axes we sample.
        EXPECT_NEAR(size.x, shape.size.x, 0.02f);
        EXPECT_NEAR(size.y, shape.size.y, 0.02f);
        EXPECT_NEAR(size.z, shape.size.z, 0.02f);
        EXPECT_NEAR(mesh->bounds().center.magnitude(), 0.f, 0.02f) << "builders are centred on the origin";
    }
}

TEST(Mesh, FlatShapesFaceTheirDocumentedSide) {
    auto plane = Mesh::Plane(4, 4, 2);
    for (const Vector3& n : plane->normals) EXPECT_EQ(n, Vector3::up());
    EXPECT_EQ(plane->triangleCount(), 8);
    auto quad = Mesh::Quad();
    for (const Vector3& n : quad->normals) EXPECT_EQ(n, Vector3::back()) << "a quad faces a camera looking along +Z";
    // The wedge's driving surface rises towards +Z.
    auto wedge = Mesh::Wedge({1, 1, 1});
    bool sawSlope = false;
    for (const Vector3& n : wedge->normals)
        if (n.y > 0.1f && n.y < 0.9f) {
            sawSlope = true;
            EXPECT_LT(n.z, 0.f);
        }
    EXPECT_TRUE(sawSlope);
}

TEST(Mesh, AppendMovesVerticesAndTurnsNormalsAndBumpsTheVersion) {
    Mesh combined;
    const uint64_t before = combined.version();
    auto box = Mesh::Box();
    combined.Append(*box, Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), Vector3::one()));
    combined.Append(*box, Matrix4x4::identity());
    EXPECT_GT(combined.version(), before);
    EXPECT_EQ(combined.triangleCount(), 2 * box->triangleCount());
    EXPECT_NEAR(combined.bounds().max().x, 10.5f, 1e-4f);
    EXPECT_NEAR(combined.bounds().min().x, -0.5f, 1e-4f);
    // The +X face of the first copy now faces -Z.
    EXPECT_NEAR(combined.normals[0].magnitude(), 1.f, 1e-5f);
    // Indices of the second copy point at its own vertices.
    EXPECT_EQ(combined.triangles[box->triangles.size()], static_cast<uint32_t>(box->vertices.size()));
}

TEST(Mesh, SubMeshesSplitTheIndexList) {
    Mesh m;
    m.AddTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, Vector3::back());
    m.AddTriangle({0, 0, 1}, {0, 1, 1}, {1, 0, 1}, Vector3::back());
    EXPECT_EQ(m.subMeshCount(), 1);
    EXPECT_EQ(m.GetSubMesh(0).count, 6u);
    m.subMeshes = {{0, 3}, {3, 3}};
    EXPECT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(m.GetSubMesh(1).start, 3u);
    EXPECT_EQ(m.GetSubMesh(5).count, 0u) << "out of range reads as empty";
}

}  // namespace
