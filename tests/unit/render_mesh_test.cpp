// Meshes, headless: the platform's shapes and meshes made at run time.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/render/mesh.h"
#include "platform/render/primitives.h"

namespace {

using platform::Mesh;
using platform::PrimitiveShape;
using platform::Vec3;

// Checks mesh geometry without drawing: the shared primitive shapes first, then meshes built from
// point and index lists. Shapes are tested by walking their triangles and comparing winding,
// normals and bounds with a table. Meshes made at run time are tested for computed normals, for
// indices grouped by material slot, and for a version number that moves only when a list is
// accepted.
TEST(RenderMeshTest, ShapesHaveTheirSizeAndFaceOutwards) {
  struct Case {
    PrimitiveShape shape;
    Vec3 size;
    bool closed;  // every face looks away from the middle
    Vec3 facing;  // open shapes: the way every face looks
    int mostTriangles;
  };
  // The last number is a ceiling, not an exact count. A box needs 12, two for each of six sides;
  // the plane lies flat facing up, and the quad stands upright facing down the z axis.
  const Case cases[] = {
      {PrimitiveShape::Box, {1, 1, 1}, true, {}, 12},
      {PrimitiveShape::Sphere, {1, 1, 1}, true, {}, 320},
      {PrimitiveShape::Cylinder, {1, 2, 1}, true, {}, 64},
      {PrimitiveShape::Cone, {1, 1, 1}, true, {}, 32},
      {PrimitiveShape::Capsule, {1, 2, 1}, true, {}, 160},
      {PrimitiveShape::Plane, {10, 0, 10}, false, {0, 1, 0}, 2},
      {PrimitiveShape::Quad, {1, 1, 0}, false, {0, 0, -1}, 2},
  };
  for (const Case& k : cases) {
    const std::string name(platform::enumName(k.shape));
    const Mesh* mesh = platform::primitiveMesh(k.shape);
    ASSERT_NE(mesh, nullptr) << name;
    // A second request must return the same pointer, so callers share one mesh per shape.
    EXPECT_EQ(mesh, platform::primitiveMesh(k.shape)) << name << " is shared";
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(mesh->bounds().size()[i], k.size[i], 1e-3f) << name << " size " << i;
      EXPECT_NEAR(mesh->bounds().center()[i], 0.0f, 1e-3f) << name << " centre " << i;
    }
    EXPECT_GT(mesh->triangleCount(), 0) << name;
    EXPECT_LE(mesh->triangleCount(), k.mostTriangles) << name;
    ASSERT_EQ(mesh->slotCount(), 1) << name;
    const auto& v = mesh->vertices();
    const auto& idx = mesh->indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
      const Vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
      // The cross product's direction follows the winding order. A triangle with no area gives a
      // zero vector and fails the strict comparison below as well.
      const Vec3 face = glm::cross(b - a, c - a);
      // The closed shapes are convex and centred on the origin, so a triangle's middle, taken as a
      // vector, points outwards. That fails for flat shapes: the plane's triangles have their
      // middles at y = 0, and the dot product with up would be 0.
      const Vec3 out = k.closed ? (a + b + c) / 3.0f : k.facing;
      EXPECT_GT(glm::dot(face, out), 0.0f) << name << " triangle " << t / 3 << " faces inwards";
      // Vertex normals agree with the face they shade.
      for (std::size_t i = 0; i < 3; ++i)
        EXPECT_GT(glm::dot(v[idx[t + i]].normal, face), 0.0f) << name << " triangle " << t / 3;
    }
  }
  EXPECT_EQ(platform::primitiveMesh(PrimitiveShape::None), nullptr);
}

TEST(RenderMeshTest, TheSphereGetsSimplerTheSmallerItIsDrawn) {
  // Each level: the same ball, a quarter of the triangles, for fewer pixels than the last.
  const Mesh* level = platform::primitiveMesh(PrimitiveShape::Sphere);
  std::vector<int> triangles;
  // Starts far above any real pixel size, so the first threshold passes and each later one must be
  // strictly lower.
  float below = 1e9f;
  for (; level; level = level->simpler()) {
    triangles.push_back(level->triangleCount());
    for (const auto& v : level->vertices())
      EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-4f) << "every vertex on the ball";
    if (level->simpler()) {
      EXPECT_LT(level->simplerBelowPixels(), below);
      below = level->simplerBelowPixels();
    }
  }
  // Comparing the whole list fixes the number of levels as well as their order: 320 / 4 = 80, 80 /
  // 4 = 20.
  EXPECT_EQ(triangles, (std::vector<int>{320, 80, 20}));
  EXPECT_EQ(platform::primitiveMesh(PrimitiveShape::Box)->simpler(), nullptr);
}

TEST(RenderMeshTest, TrianglesFromListsGetNormalsAndMaterialSlots) {
  // A square in the ground plane, facing up, split into a slot 1 and a slot 0 triangle.
  const std::vector<Vec3> corners = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
  const auto mesh = Mesh::fromTriangles(corners, {0, 1, 2, 0, 2, 3}, {1, 0});
  ASSERT_EQ(mesh->slotCount(), 2);
  EXPECT_EQ(mesh->triangleCount(), 2);
  // For the first triangle the edges are (0,0,1) and (1,0,1), whose cross product is (0,1,0).
  // Reversing the index order would turn the normals down.
  for (const auto& vertex : mesh->vertices())
    EXPECT_NEAR(glm::dot(vertex.normal, Vec3(0, 1, 0)), 1.0f, 1e-5f);
  // Indices come slot by slot: slot 0 holds the second triangle given.
  const auto& parts = mesh->parts();
  EXPECT_EQ(parts[0].firstIndex, 0u);
  EXPECT_EQ(parts[0].indexCount, 3u);
  EXPECT_EQ(parts[1].firstIndex, 3u);
  EXPECT_EQ(std::vector<std::uint32_t>(mesh->indices().begin(), mesh->indices().begin() + 3),
            (std::vector<std::uint32_t>{0, 2, 3}));
  EXPECT_EQ(mesh->bounds().max, Vec3(1, 0, 1));
}

TEST(RenderMeshTest, SharedVerticesAverageTheirFacesNormals) {
  // A roof: two faces meeting at a ridge; the ridge's normals point straight up between them.
  const std::vector<Vec3> points = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0},
                                    {-1, 0, 1}, {0, 1, 1}, {1, 0, 1}};
  // The first two triangles form the left slope, the last two the right. Point 1 belongs to one of
  // each, with face normals along (-1,1,0) and (1,1,0); they sum to (0,2,0), which is straight up
  // once normalised.
  const auto mesh = Mesh::fromTriangles(points, {0, 3, 4, 0, 4, 1, 1, 4, 2, 4, 5, 2});
  const Vec3 ridge = mesh->vertices()[1].normal;
  EXPECT_NEAR(ridge.x, 0.0f, 1e-5f);
  EXPECT_NEAR(ridge.y, 1.0f, 1e-5f);
}

TEST(RenderMeshTest, ChangesBumpTheVersionAndBadListsAreRefused) {
  const auto mesh = Mesh::fromTriangles({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
  const auto version = mesh->version();
  EXPECT_NE(mesh->id(), Mesh().id());

  struct Bad {
    std::vector<std::uint32_t> indices;
    std::vector<int> slots;
    const char* why;
  };
  // Each row breaks one rule: two indices make no triangle, index 3 is beyond three points, two
  // slots are given for one triangle, and a slot is below zero.
  const Bad bad[] = {
      {{0, 1}, {}, "whole triangles"},
      {{0, 1, 3}, {}, "past the"},
      {{0, 1, 2}, {0, 0}, "face slots for"},
      {{0, 1, 2}, {-1}, "negative"},
  };
  for (const Bad& b : bad) {
    try {
      mesh->setTriangles({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, b.indices, b.slots);
      // Reached only when nothing was thrown. It does not end the test, so the remaining rows
      // still run.
      ADD_FAILURE() << "accepted a list that should say " << b.why;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(b.why), std::string::npos) << e.what();
    }
  }
  // Checked after all the refusals, so a list that was partly applied before the throw would show
  // here.
  EXPECT_EQ(mesh->version(), version) << "a refused list leaves the mesh as it was";
  EXPECT_EQ(mesh->triangleCount(), 1);
  mesh->setTriangles({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 1, 2, 2, 1, 3});
  EXPECT_GT(mesh->version(), version);
  EXPECT_EQ(mesh->triangleCount(), 2);
}

}  // namespace
