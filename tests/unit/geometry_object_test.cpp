// The mesh subtraction of two scene objects: where they stand, with what materials, and what a
// cut piece made from the result looks like to the renderer and to trigger volumes.
#include <gtest/gtest.h>

#include <tuple>

#include "geometry_support.h"
#include "loop_support.h"
#include "platform/geometry/object_subtraction.h"
#include "platform/physics/volume.h"
#include "render_support.h"

namespace {

using platform::Material;
using platform::PrimitiveShape;
using platform::Vec3;

// The enclosed volume of a render mesh (positive for faces wound outwards).
double meshVolume(const platform::Mesh& m) {
  double v = 0.0;
  for (std::size_t t = 0; t < m.indices().size(); t += 3) {
    const platform::DVec3 a(m.vertices()[m.indices()[t]].position),
        b(m.vertices()[m.indices()[t + 1]].position), c(m.vertices()[m.indices()[t + 2]].position);
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return v;
}

// Closed by corner position: a flat-shaded mesh repeats a corner for each way its faces look.
int unmatchedEdges(const platform::Mesh& m) {
  return fizzrun_test::unmatchedEdgesBy(m.indices(), [&](std::uint32_t i) {
    const Vec3& p = m.vertices()[i].position;
    return std::make_tuple(p.x, p.y, p.z);
  });
}

struct ObjectSubtraction : ::testing::Test {
  platform::FrameLoop loop;
  platform::Scene& scene = loop.scene();
  Material road, cutter, second;

  platform::Object& roadPiece() {
    return fizzrun_test::shape(scene, PrimitiveShape::Box, road, {0, -0.25f, -145}, {5, 0.5f, 10})
        .object();
  }
};

TEST_F(ObjectSubtraction, CutsInTheWorldAndNamesTheMaterialsOfItsFaces) {
  platform::Object& piece = roadPiece();
  // A notch 0.5 into the road's right edge, through its whole thickness.
  platform::Object& notch =
      fizzrun_test::shape(scene, PrimitiveShape::Box, cutter, {2.5f, 0, -145}, {1, 1, 2}).object();
  const platform::SubtractedMesh cut = platform::subtractObjects(piece, notch);

  ASSERT_EQ(cut.materials.size(), 2u);
  EXPECT_EQ(cut.materials[0].get(), &road);
  EXPECT_EQ(cut.materials[1].get(), &cutter);
  ASSERT_EQ(cut.mesh->slotCount(), 2);
  EXPECT_NEAR(meshVolume(*cut.mesh), 25.0 - 0.5, 1e-3);
  EXPECT_EQ(cut.mesh->bounds().min, Vec3(-2.5f, -0.5f, -150));
  EXPECT_EQ(cut.mesh->bounds().max, Vec3(2.5f, 0, -140));
  // Flat shading: every corner carries its face's own normal, which for these boxes is one of
  // the axes.
  for (const platform::MeshVertex& v : cut.mesh->vertices())
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
  for (std::size_t t = 0; t < cut.mesh->indices().size(); t += 3)
    for (std::size_t k = 0; k < 3; ++k) {
      const Vec3 n = cut.mesh->vertices()[cut.mesh->indices()[t + k]].normal;
      EXPECT_NEAR(std::abs(n.x) + std::abs(n.y) + std::abs(n.z), 1.0f, 1e-5f);
    }
}

TEST_F(ObjectSubtraction, ACutPieceCutAgainKeepsEveryMaterial) {
  platform::Object& piece = roadPiece();
  platform::Object& first =
      fizzrun_test::shape(scene, PrimitiveShape::Box, cutter, {2.5f, 0, -147}, {1, 1, 2}).object();
  platform::Object& other =
      fizzrun_test::shape(scene, PrimitiveShape::Cylinder, second, {-2.5f, 0, -142}, {1, 1, 1})
          .object();

  // As the road does it: the result on a new object at the world origin, then cut again.
  const platform::SubtractedMesh once = platform::subtractObjects(piece, first);
  platform::Object& cutPiece = scene.createObject("Cut");
  auto& renderer = cutPiece.addComponent<platform::MeshRenderer>();
  renderer.setMesh(once.mesh);
  renderer.materials = once.materials;
  auto& box = cutPiece.addComponent<platform::BoxVolume>();
  ASSERT_TRUE(box.fitToMesh());
  EXPECT_EQ(box.center, Vec3(0, -0.25f, -145));
  EXPECT_EQ(box.size, Vec3(5, 0.5f, 10));

  const platform::SubtractedMesh twice = platform::subtractObjects(cutPiece, other);
  ASSERT_EQ(twice.materials.size(), 3u);
  EXPECT_EQ(twice.materials[0].get(), &road);
  EXPECT_EQ(twice.materials[1].get(), &cutter);
  EXPECT_EQ(twice.materials[2].get(), &second);
  const double halfCylinder = 8.0 * 0.25 * std::sin(2.0 * 3.14159265358979 / 16.0) * 0.5 / 2;
  EXPECT_NEAR(meshVolume(*twice.mesh), 25.0 - 0.5 - halfCylinder, 1e-3);
}

// As the road does it: each result on a new object at the world origin, cut by the next cutter.
struct CutChain {
  platform::Scene& scene;
  const platform::Object* piece;

  const platform::Mesh& cutBy(const platform::Object& cutter) {
    platform::SubtractedMesh cut = platform::subtractObjects(*piece, cutter);
    platform::Object& next = scene.createObject("Cut");
    auto& renderer = next.addComponent<platform::MeshRenderer>();
    renderer.setMesh(std::move(cut.mesh));
    renderer.materials = std::move(cut.materials);
    piece = &next;
    return *renderer.drawnMesh();
  }
};

// Forty notches along both edges of a piece far down the track, one cut after another: the mesh
// keeps to what the notches need (each cut used to split every face the next one met, so the
// mesh grew with every cut), stays closed, and has the volume the notches leave. Cutting again
// where a cut has been made changes nothing.
TEST_F(ObjectSubtraction, APieceCutManyTimesKeepsItsMeshToItsOutline) {
  platform::Object& piece =
      fizzrun_test::shape(scene, PrimitiveShape::Box, road, {0, -0.25f, -300}, {5, 0.5f, 10})
          .object();
  CutChain chain{scene, &piece};
  constexpr int kNotches = 40;
  platform::Object* last = nullptr;
  int triangles = 0;
  for (int i = 0; i < kNotches; ++i) {
    const float z = -305.0f + 0.25f * static_cast<float>(i) + 0.125f;
    last = &fizzrun_test::shape(scene, PrimitiveShape::Box, cutter,
                                {i % 2 == 0 ? 2.5f : -2.5f, 0, z}, {1, 1, 0.1f})
                .object();
    const platform::Mesh& mesh = chain.cutBy(*last);
    ASSERT_EQ(unmatchedEdges(mesh), 0) << "after notch " << i;
    triangles = mesh.triangleCount();
  }
  EXPECT_EQ(platform::cutsOf(*chain.piece), kNotches);
  // A notch in an edge adds its three walls and the corners they put in the faces about them.
  EXPECT_LE(triangles, 12 + 20 * kNotches);
  const platform::Mesh& notched = *chain.piece->getComponent<platform::MeshRenderer>()->drawnMesh();
  EXPECT_NEAR(meshVolume(notched), 25.0 - kNotches * 0.5 * 0.5 * 0.1, 1e-3);

  const platform::Mesh& again = chain.cutBy(*last);
  EXPECT_EQ(again.triangleCount(), triangles);
  EXPECT_NEAR(meshVolume(again), meshVolume(notched), 1e-6);
  EXPECT_EQ(unmatchedEdges(again), 0);
}

TEST_F(ObjectSubtraction, AMirroredCutterStillCarvesAHole) {
  platform::Object& piece = roadPiece();
  platform::Object& mirrored =
      fizzrun_test::shape(scene, PrimitiveShape::Box, cutter, {2.5f, 0, -145}, {-1, 1, 2}).object();
  EXPECT_NEAR(meshVolume(*platform::subtractObjects(piece, mirrored).mesh), 24.5, 1e-3);
}

TEST_F(ObjectSubtraction, AnObjectWithoutAMeshIsEmpty) {
  platform::Object& piece = roadPiece();
  platform::Object& bare = scene.createObject("Bare");
  const platform::SubtractedMesh whole = platform::subtractObjects(piece, bare);
  EXPECT_EQ(whole.mesh->triangleCount(), 12);
  ASSERT_EQ(whole.materials.size(), 1u);
  EXPECT_EQ(whole.materials[0].get(), &road);

  const platform::SubtractedMesh none = platform::subtractObjects(bare, piece);
  EXPECT_EQ(none.mesh->triangleCount(), 0);
  EXPECT_TRUE(none.materials.empty());
}

}  // namespace
