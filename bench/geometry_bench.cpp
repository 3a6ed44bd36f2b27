// The mesh subtraction as the road uses it at scene load: one road piece (a 5 x 0.5 x 10 box far
// down the track) minus one cutter, a box notch at its edge or a cylinder through it, from the
// two scene objects to the cut piece's render mesh. Reports the cut piece's triangles.
#include <benchmark/benchmark.h>

#include "platform/geometry/object_subtraction.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {

Object& shapeAt(Scene& scene, PrimitiveShape shape, const Material& m, Vec3 at, Vec3 scale) {
  Object& o = scene.createObject("Shape");
  o.node().setPosition(at);
  o.node().setLocalScale(scale);
  auto& r = o.addComponent<MeshRenderer>();
  r.mesh = shape;
  r.setMaterial(0, m);
  return o;
}

void cutRoadPiece(benchmark::State& state, PrimitiveShape cutterShape, Vec3 at, Vec3 scale) {
  FrameLoop loop;
  const Material road, cutter;
  Object& piece =
      shapeAt(loop.scene(), PrimitiveShape::Box, road, {0, -0.25f, -145}, {5, 0.5f, 10});
  Object& hole = shapeAt(loop.scene(), cutterShape, cutter, at, scale);
  int triangles = 0;
  for (auto _ : state) {
    SubtractedMesh cut = subtractObjects(piece, hole);
    triangles = cut.mesh->triangleCount();
    benchmark::DoNotOptimize(cut);
  }
  state.counters["triangles"] = triangles;
}

void MeshSubtraction_BoxNotch(benchmark::State& state) {
  cutRoadPiece(state, PrimitiveShape::Box, {2.5f, 0, -145}, {1.2f, 1, 1.5f});
}
void MeshSubtraction_CylinderHole(benchmark::State& state) {
  cutRoadPiece(state, PrimitiveShape::Cylinder, {0.8f, 0, -143}, {1.5f, 1, 1.5f});
}

}  // namespace

BENCHMARK(MeshSubtraction_BoxNotch)->Unit(benchmark::kMicrosecond);
BENCHMARK(MeshSubtraction_CylinderHole)->Unit(benchmark::kMicrosecond);
