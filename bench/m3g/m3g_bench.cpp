// Frames per second of the 3D engine alone at 240 x 320 (ARM): a textured, lit sphere of
// about 1000 triangles, and the sample worlds animated and drawn. `m3g_bench <test data
// dir> [frames]`; the figures for the sample files are the engine side of bench/m3g/run.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "m3g/graphics3d.h"
#include "m3g_files.h"
#include "scenes.h"

using namespace brevanic::m3g;
namespace bench = brevanic::bench;

namespace {

constexpr int kWidth = 240, kHeight = 320;

int triangles(Node* node) {
  int n = 0;
  if (auto* g = dynamic_cast<Group*>(node))
    for (int i = 0; i < g->childCount(); ++i) n += triangles(g->child(i));
  if (auto* m = dynamic_cast<Mesh*>(node))
    for (int i = 0; i < m->submeshCount(); ++i) n += static_cast<int>(m->indexBuffer(i)->triangles().size() / 3);
  return n;
}

void measure(const char* what, World* world, int frames, bool animate) {
  std::vector<std::uint16_t> pixels(kWidth * kHeight);
  Ref<Graphics3D> g(new Graphics3D);
  double best = 1e30;
  for (int round = 0; round < 3; ++round) {
    const double start = bench::monotonicSeconds();
    for (int f = 0; f < frames; ++f) {
      g->bindSurface(pixels.data(), kWidth, kHeight, kWidth * 2, 0, 0, kWidth, kHeight);
      g->setTargetOptions(true, 0);
      if (animate) world->animate(f * 40);
      g->renderWorld(world);
      g->releaseSurface();
    }
    best = std::min(best, (bench::monotonicSeconds() - start) / frames);
  }
  std::printf("%-28s %5d triangles  %7.2f ms a frame  %6.1f frames/s\n", what, triangles(world),
              best * 1e3, 1 / best);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) setenv("BREVANIC_TEST_DATA", argv[1], 1);
  const int frames = argc > 2 ? std::atoi(argv[2]) : 20;
  measure("textured lit sphere", m3gtest::benchmarkScene(1000).get(), frames, false);
  for (const char* name : {"test.m3g", "kitune-miko.m3g"}) {
    auto result = m3gtest::load(m3gtest::readFile(m3gtest::samplePath(name)));
    for (const auto& r : result.roots)
      if (r->classIndex() == ClassIndex::kWorld)
        measure(name, static_cast<World*>(r.get()), frames, true),
            measure("  (no animation)", static_cast<World*>(r.get()), frames, false);
  }
}
