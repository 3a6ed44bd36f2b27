// The mesh subtraction as the road uses it at scene load: one road piece (a 5 x 0.5 x 10 box far
// down the track) minus one cutter, a box notch at its edge or a cylinder through it, from the
// two scene objects to the cut piece's render mesh. Reports the cut piece's triangles.
//
// Many cutters on one piece (`MeshSubtraction_ManyBoxes/N`, `_ManyCylinders/N`): N seeded cutters
// cut the piece one after another, as a level's cutters do behind the loading cover, each result
// on a new object at the world origin that the next cutter cuts. Reports the last mesh's
// triangles.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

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

void cutByMany(benchmark::State& state, PrimitiveShape cutterShape, Vec3 smallest, Vec3 largest) {
  FrameLoop loop;
  Scene& scene = loop.scene();
  const Material road, cutter;
  std::mt19937 random(18);
  const auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  };
  std::vector<Object*> cutters;
  for (int i = 0; i < state.range(0); ++i) {
    const Vec3 scale(uniform(smallest.x, largest.x), uniform(smallest.y, largest.y),
                     uniform(smallest.z, largest.z));
    cutters.push_back(&shapeAt(scene, cutterShape, cutter,
                               {uniform(-2.5f, 2.5f), uniform(-0.3f, 0.1f), uniform(-150, -140)},
                               scale));
  }
  int triangles = 0;
  for (auto _ : state) {
    const Object* piece =
        &shapeAt(scene, PrimitiveShape::Box, road, {0, -0.25f, -145}, {5, 0.5f, 10});
    for (const Object* c : cutters) {
      SubtractedMesh cut = subtractObjects(*piece, *c);
      Object& next = scene.createObject("Cut");
      auto& renderer = next.addComponent<MeshRenderer>();
      renderer.setMesh(std::move(cut.mesh));
      renderer.materials = std::move(cut.materials);
      piece = &next;
    }
    triangles = piece->getComponent<MeshRenderer>()->drawnMesh()->triangleCount();
  }
  state.counters["triangles"] = triangles;
}

void MeshSubtraction_ManyBoxes(benchmark::State& state) {
  cutByMany(state, PrimitiveShape::Box, {0.2f, 0.3f, 0.2f}, {0.9f, 1.0f, 0.9f});
}
void MeshSubtraction_ManyCylinders(benchmark::State& state) {
  cutByMany(state, PrimitiveShape::Cylinder, {0.2f, 0.3f, 0.2f}, {0.6f, 1.0f, 0.6f});
}

}  // namespace

BENCHMARK(MeshSubtraction_ManyBoxes)
    ->Arg(20)
    ->Arg(50)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MeshSubtraction_ManyCylinders)
    ->Arg(20)
    ->Arg(100)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MeshSubtraction_BoxNotch)->Unit(benchmark::kMicrosecond);
BENCHMARK(MeshSubtraction_CylinderHole)->Unit(benchmark::kMicrosecond);
