// Not a test: renders the sample files to PNG for looking at (m3g_render_look <out dir>).
#include <cstdio>

#include "m3g/graphics3d.h"
#include "m3g_files.h"
#include "png_out.h"

using namespace brevanic::m3g;

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : ".";
  for (const char* name : {"simple.m3g", "test.m3g", "kitune-miko.m3g"}) {
    const auto result = m3gtest::load(m3gtest::readFile(m3gtest::samplePath(name)));
    // Borrowed from result.roots, so it is valid only while result lives; if a file holds several
    // worlds, the last one wins.
    World* world = nullptr;
    for (const auto& r : result.roots)
      if (r->classIndex() == ClassIndex::kWorld) world = static_cast<World*>(r.get());
    if (world == nullptr) {
      std::printf("%s: no world (status %d)\n", name, result.status);
      continue;
    }
    for (int time : {0, 500, 1000}) {
      world->animate(time);
      std::vector<std::uint16_t> pixels(240 * 320, 0);
      Ref<Graphics3D> g(new Graphics3D);
      // The stride is in bytes: 240 pixels of 2 bytes make 480.
      g->bindSurface(pixels.data(), 240, 320, 480, 0, 0, 240, 320);
      g->setTargetOptions(true, 0);
      try {
        g->renderWorld(world);
      } catch (const Failure& f) {
        // A failure does not end the loop, so a PNG is still written for this time, showing
        // whatever reached the pixels.
        std::printf("%s: failure %d\n", name, static_cast<int>(f.index));
      }
      g->releaseSurface();
      m3gtest::writePng565(out + "/" + name + "." + std::to_string(time) + ".png", pixels.data(), 240, 320);
    }
  }
}
